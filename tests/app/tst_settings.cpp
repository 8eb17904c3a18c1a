// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept from one start to the next: what is kept, what a damaged or unwritable file gives, the
// window's controls restored and kept, and the window as it starts again on what it kept.

#include "keepsettings.h"
#include "settings.h"
#include "spinfield.h"
#include "windowkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace quorvel;
using test::WindowHarness;

namespace {

// Puts the settings on one line of text, so that a failed comparison prints what differs. A paper
// that is not set shows as "-" and an orientation that is not set as -1, apart from any real
// value. The school form, grade, class number, large print and files per sheet are not in the
// text: two settings that differ just in these give the same line, so a test of those fields has
// to compare the structs themselves.
QString describe(const KeptSettings& s)
{
    return QStringLiteral("sheets %1, limits %2/%3, answers %4, separate %5, pdf %6 in '%7', printer '%8' paper %9 "
                          "orientation %10 copies %11")
        .arg(s.sheetCount)
        .arg(s.denominatorLimit)
        .arg(s.wholeLimit)
        .arg(s.withAnswers)
        .arg(s.answersOnSeparateSheet)
        .arg(s.saveAsPdf)
        .arg(s.pdfFolder, s.printer.name)
        .arg(s.printer.paper ? QPageSize::key(*s.printer.paper) : QStringLiteral("-"))
        .arg(s.printer.orientation ? int(*s.printer.orientation) : -1)
        .arg(s.printer.copies);
}

// Opening with WriteOnly empties a file that is already there. A failed open and a short write
// both give false. The file is closed as the function returns, so the bytes are handed over before
// a caller opens a store on the same path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The window's kept controls with their own bounds, as the window builds them.
struct Controls {
    // Declared first because members are built in this order and the fields below take its address
    // as their parent. As their parent it also deletes them, which is why the struct has no
    // destructor.
    QWidget window;
    // Built with 0 and 0 where the two limits get 20 and 9999. The pair does not pin the value:
    // the tests below restore 7 into this field and type 32 into it.
    SpinField* sheets = new SpinField(0, 0, 1, &window);
    SpinField* denominator = new SpinField(20, 9999, DefaultDenominatorLimit, &window);
    SpinField* whole = new SpinField(20, 9999, DefaultWholeLimit, &window);
    QCheckBox* answers = new QCheckBox(QStringLiteral("答えつき"), &window);
    QCheckBox* separate = new QCheckBox(QStringLiteral("答えは別紙"), &window);
    QCheckBox* pdf = new QCheckBox(QStringLiteral("PDF で保存"), &window);

    // Hands out plain pointers that the window still owns, so they are good just as long as this
    // struct lives. A caller may set one to null in its copy to stand for a window without that
    // control.
    KeptControls kept() const
    {
        return { .sheetCount = sheets,
            .denominatorLimit = denominator,
            .wholeLimit = whole,
            .withAnswers = answers,
            .answersOnSeparateSheet = separate,
            .saveAsPdf = pdf };
    }
};

// Types text into field as a teacher does, over what it holds.
void typeInto(SpinField* field, const QString& text)
{
    // What the field holds is selected first so that the typed text replaces it. Without that,
    // typing 32 into a field that shows 7 would join the old digit and give something like 732.
    // The keys arrive one by one, so the field passes through 3 on its way to 32.
    field->setFocus();
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, text);
}

// Reduces printer settings to the four things the tests compare. Page sizes are told apart by
// their key, and margins are not looked at, so equal text does not mean equal layouts in every
// respect.
QString describe(const PrinterSettings& s)
{
    return QStringLiteral("printer '%1' paper %2 orientation %3 copies %4")
        .arg(s.printerName, s.pageLayout.pageSize().key())
        .arg(int(s.pageLayout.orientation()))
        .arg(s.copyCount);
}

// The window's kept options as they show, in the order they are kept.
QString describe(const TForm1& form)
{
    // Reads the controls and not the store, so it shows what the teacher would see. The wording
    // has to match Defaults below and the texts spelled out in the window tests letter for letter,
    // as they are compared as strings.
    return QStringLiteral("sheets %1, limits %2/%3, answers %4, pdf %5")
        .arg(form.SpinEdit1->value())
        .arg(form.SpinEdit4->value())
        .arg(form.SpinEdit5->value())
        .arg(QLatin1String(form.CheckBox1->isChecked() ? "on" : "off"),
            QLatin1String(form.SaveAsPdfBox->isChecked() ? "on" : "off"));
}

// What a window shows at a first start.
const QString Defaults = QStringLiteral("sheets 1, limits %1/%2, answers off, pdf off")
                             .arg(DefaultDenominatorLimit)
                             .arg(DefaultWholeLimit);

// Looks for a dialog on the screen itself, besides the messages and questions the harness records.
// A dialog that exists but is hidden does not count.
bool anyDialog()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::ranges::any_of(windows, [](QWidget* w) { return qobject_cast<QDialog*>(w) && w->isVisible(); });
}

} // namespace

// QTest runs the private slots in the order they stand, with initTestCase first, and calls a slot
// once for each row where one of the same name ending in _data exists. The tests go from the store
// alone, through the store with a set of controls, to the whole window. Apart from the first, they
// work in a temporary folder of their own, so none depends on what another left behind.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Sends the settings opened without a path to a temporary folder, so a run neither reads nor
    // changes those of the user who starts it. A failure here keeps the tests from running.
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Before any settings are opened: the user's folder is looked up once.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void theProgramsSettingsAreNamedAfterItsId()
    {
        // With no path given, the store finds its own file under XDG_CONFIG_HOME. The load has to
        // come before the set: it shows that a file not yet there gives the defaults. The raw text
        // is then read while the store is still alive, so a value held back until the store closes
        // would fail.
        SettingsStore store;
        QCOMPARE(store.fileName(), m_config.filePath(QStringLiteral("app.quorvel.Quorvel.conf")));
        QCOMPARE(store.load(), KeptSettings {});
        store.set(&KeptSettings::sheetCount, 32);
        QFile file(store.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("sheetCount=32"));
    }

    void everyValueIsOnDiskAsSoonAsItIsSet()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("算数 プリント"));
        QVERIFY(QDir().mkpath(folder));
        // A setting added to KeptSettings needs a line here and a set call below, with a value
        // other than its default. If it is left out of both, the two sides agree on the default
        // and the test passes without having tried it.
        KeptSettings expected;
        expected.sheetCount = 32;
        expected.denominatorLimit = 48;
        expected.wholeLimit = 9999;
        expected.withAnswers = true;
        expected.answersOnSeparateSheet = true;
        expected.saveAsPdf = true;
        expected.filesPerSheet = true;
        expected.schoolForm = true;
        expected.grade = 6;
        expected.classNumber = 12;
        expected.largePrint = true;
        expected.pdfFolder = folder;
        // The comma and brackets matter in an INI file: an unquoted comma splits a value into a
        // list. The name has to come back as one text, comma included.
        expected.printer = { QStringLiteral("職員室, 2F [Laser]"), QPageSize::B5, QPageLayout::Landscape, 3 };

        SettingsStore store(dir.filePath(QStringLiteral("quorvel.conf")));
        store.set(&KeptSettings::sheetCount, expected.sheetCount);
        store.set(&KeptSettings::denominatorLimit, expected.denominatorLimit);
        store.set(&KeptSettings::wholeLimit, expected.wholeLimit);
        store.set(&KeptSettings::withAnswers, true);
        store.set(&KeptSettings::answersOnSeparateSheet, true);
        store.set(&KeptSettings::saveAsPdf, true);
        store.set(&KeptSettings::filesPerSheet, true);
        store.set(&KeptSettings::schoolForm, true);
        store.set(&KeptSettings::grade, 6);
        store.set(&KeptSettings::classNumber, 12);
        store.set(&KeptSettings::largePrint, true);
        store.setPdfFolder(folder);
        store.setPrinter(expected.printer);

        // Read from a copy of the file while the store still lives, as after a program that was killed: a
        // store on a file of its own shares nothing with this one.
        const QString copy = dir.filePath(QStringLiteral("copy.conf"));
        QVERIFY(QFile::copy(store.fileName(), copy));
        // The text is compared first because it is readable when it fails. The structs on the next
        // line cover the fields the text leaves out, such as the grade.
        QCOMPARE(describe(SettingsStore(copy).load()), describe(expected));
        QCOMPARE(SettingsStore(copy).load(), expected);

        // Printer setup back to what the printer gives: nothing is left of the paper and orientation.
        store.setPrinter({ QStringLiteral("PDF"), std::nullopt, std::nullopt, 1 });
        // B5 and landscape were stored above, so they would come back here if setPrinter merely
        // passed over values that are not set. Unset values have to clear what was kept before.
        QCOMPARE(store.load().printer, (KeptPrinter { QStringLiteral("PDF"), std::nullopt, std::nullopt, 1 }));
    }

    // Each row gives the bytes of a file and a function that changes a default KeptSettings into
    // what loading should give. An empty function means the defaults. A setting the row does not
    // change is compared as well, so a bad value that spills over into another setting also fails.
    void badStoredValuesGiveTheirDefaultOrTheNearerBound()
    {
        QTemporaryDir dir;
        const QString existing = dir.path();
        struct Case {
            const char* why;
            QByteArray file;
            std::function<void(KeptSettings&)> expected;
        };
        // Two rules run through the rows. A value that cannot be read as what it should be gives
        // the default: "abc", 12.5, a list, or 1 for a tick. A number out of range goes to the
        // nearer bound: -5 for the denominator gives 20, and grade 7 gives 6. 99999999999 does not
        // fit a 32-bit int, whose largest value is 2147483647, yet it counts as a number too large
        // and gives 9999, not the default. For the sheets the least value and the default are both
        // 1, so -5 and 0 look like defaults.
        const Case cases[] = {
            { "a first start", "", [](KeptSettings&) {} },
            { "sheets as typed", "[General]\nsheetCount=32\n", [](KeptSettings& s) { s.sheetCount = 32; } },
            { "sheets in full-width digits, as typed", "[General]\nsheetCount=３２\n",
                [](KeptSettings& s) { s.sheetCount = 32; } },
            { "sheets not a number", "[General]\nsheetCount=abc\n", [](KeptSettings&) {} },
            { "sheets empty", "[General]\nsheetCount=\n", [](KeptSettings&) {} },
            { "sheets negative: the least that prints", "[General]\nsheetCount=-5\n", [](KeptSettings&) {} },
            { "sheets 0", "[General]\nsheetCount=0\n", [](KeptSettings&) {} },
            { "sheets too large to read", "[General]\nsheetCount=99999999999\n",
                [](KeptSettings& s) { s.sheetCount = 9999; } },
            { "sheets a fraction", "[General]\nsheetCount=12.5\n", [](KeptSettings&) {} },
            { "sheets a list", "[General]\nsheetCount=1, 2\n", [](KeptSettings&) {} },
            { "sheets bytes, not text", "[General]\nsheetCount=@ByteArray(32)\n", [](KeptSettings&) {} },
            { "sheets a damaged variant", "[General]\nsheetCount=@Variant(\\0\\0\\0\\x7f\\xff)\n",
                [](KeptSettings&) {} },
            { "denominator below its field", "[answers]\ndenominatorLimit=-5\n",
                [](KeptSettings& s) { s.denominatorLimit = 20; } },
            { "denominator too large to read", "[answers]\ndenominatorLimit=99999999999\n",
                [](KeptSettings& s) { s.denominatorLimit = 9999; } },
            { "denominator not a number", "[answers]\ndenominatorLimit=abc\n", [](KeptSettings&) {} },
            { "whole part above its field", "[answers]\nwholeLimit=12000\n",
                [](KeptSettings& s) { s.wholeLimit = 9999; } },
            { "answers ticked", "[answers]\nwithAnswers=true\n", [](KeptSettings& s) { s.withAnswers = true; } },
            { "answers neither true nor false", "[answers]\nwithAnswers=1\n", [](KeptSettings&) {} },
            { "separate sheet ticked", "[answers]\nonSeparateSheet=true\n",
                [](KeptSettings& s) { s.answersOnSeparateSheet = true; } },
            { "PDF garbage", "[pdf]\nsaveInstead=maybe\n", [](KeptSettings&) {} },
            { "a primary school has six grades", "[sheet]\ngrade=7\n", [](KeptSettings& s) { s.grade = 6; } },
            { "class not a number: left blank", "[sheet]\nclass=い\n", [](KeptSettings&) {} },
            { "school's form and large print", "[sheet]\nschoolForm=true\nlargePrint=true\n",
                [](KeptSettings& s) { s.schoolForm = s.largePrint = true; } },
            { "PDF folder that exists", "[pdf]\nfolder=" + existing.toUtf8() + "\n",
                [&](KeptSettings& s) { s.pdfFolder = existing; } },
            { "PDF folder since removed", "[pdf]\nfolder=" + existing.toUtf8() + "/gone\n", [](KeptSettings&) {} },
            { "PDF folder not a whole path", "[pdf]\nfolder=PDF\n", [](KeptSettings&) {} },
            { "paper by its name", "[printer]\npaper=A4\n", [](KeptSettings& s) { s.printer.paper = QPageSize::A4; } },
            { "paper no one knows", "[printer]\npaper=Q9\n", [](KeptSettings&) {} },
            { "paper custom", "[printer]\npaper=Custom\n", [](KeptSettings&) {} },
            { "landscape", "[printer]\norientation=landscape\n",
                [](KeptSettings& s) { s.printer.orientation = QPageLayout::Landscape; } },
            { "orientation garbage", "[printer]\norientation=sideways\n", [](KeptSettings&) {} },
            { "copies 0", "[printer]\ncopies=0\n", [](KeptSettings&) {} },
            { "copies too large to read", "[printer]\ncopies=99999999999\n",
                [](KeptSettings& s) { s.printer.copies = 9999; } },
            { "printer by name", "[printer]\nname=Staff Room\n",
                [](KeptSettings& s) { s.printer.name = QStringLiteral("Staff Room"); } },
            { "a bad value leaves the good ones", "[General]\nsheetCount=abc\n[answers]\nwholeLimit=40\n",
                [](KeptSettings& s) { s.wholeLimit = 40; } },
        };
        int i = 0;
        for (const Case& c : cases) {
            // A new file name for each row, as settings opened twice on one path in a process can
            // share what was read the first time. The number in the name is the row's place in the
            // table, counted from 0.
            const QString path = dir.filePath(QStringLiteral("case%1.conf").arg(i++));
            QVERIFY(writeFile(path, c.file));
            KeptSettings expected;
            c.expected(expected);
            const KeptSettings loaded = SettingsStore(path).load();
            // A failed check leaves the function, so the rows after it are not tried. The message
            // carries the row's own words, as the loop variable would not tell which case it was.
            QVERIFY2(loaded == expected,
                qPrintable(QStringLiteral("%1: %2, expected %3")
                               .arg(QLatin1String(c.why), describe(loaded), describe(expected))));
        }
    }

    void aFileOfGarbageGivesTheDefaultsAndIsThenWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvel.conf"));
        // The fixed seed gives the same bytes in every run, so a failure can be repeated.
        QRandomGenerator random(21);
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage.append(static_cast<char>(random.bounded(256)));
        // And some of what an INI file is made of, in the wrong places.
        garbage += "\n[[answers\n=\nsheetCount\n@Variant(\n\\\\\\x\n[General]\nsheetCount==7\x00\xff\n";
        QVERIFY(writeFile(path, garbage));
        {
            // The inner block ends the store's life before the file is opened again. The 32 at the
            // end is then read by a second store, which shows that garbage does not keep later
            // changes from being written.
            SettingsStore store(path);
            QCOMPARE(describe(store.load()), describe(KeptSettings {}));
            store.set(&KeptSettings::sheetCount, 32);
        }
        QCOMPARE(SettingsStore(path).load().sheetCount, 32);
    }

    void anUnreadableFileGivesTheDefaults()
    {
        // A folder where the file should be cannot be read, by root either.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvel.conf"));
        QVERIFY(QDir().mkpath(path));
        SettingsStore store(path);
        QCOMPARE(store.load(), KeptSettings {});
        // Setting a value where it cannot be written must neither stop the program nor put a file
        // in the folder's place, which the next line checks.
        store.set(&KeptSettings::sheetCount, 32);
        QVERIFY(QFileInfo(path).isDir());
    }

    void anUnwritableFolderKeepsChangesForTheSessionOnly()
    {
        // A folder that cannot be made, by root either: a file stands in its place.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("config")), "not a folder"));
        const QString path = dir.filePath(QStringLiteral("config/quorvel.conf"));
        {
            // The store is declared before the controls and so is destroyed after them. Changes to
            // the controls go on reaching the store after restoreAndKeep has returned, so it has
            // to outlive them.
            SettingsStore store(path);
            Controls controls;
            controls.window.show();
            // Typing needs the focus, and a window gets it for its fields once it is active.
            // Without the wait the keys could be sent too early.
            QVERIFY(QTest::qWaitForWindowActive(&controls.window));
            restoreAndKeep(store, controls.kept());
            typeInto(controls.sheets, QStringLiteral("32"));
            controls.answers->click();
            QCOMPARE(controls.sheets->value(), 32);
            QVERIFY(controls.answers->isChecked());
            // No file can exist at this path, so the values come from what the store holds in
            // memory. The second store, opened after the block, has none of it and gives the
            // defaults.
            QCOMPARE(store.load().sheetCount, 32);
            QVERIFY(store.load().withAnswers);
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(SettingsStore(path).load(), KeptSettings {});
    }

    void theControlsAreRestoredAndEveryChangeKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvel.conf"));
        // One value in range and one far above its bound. The second tells whether restoring
        // leaves the file alone: the field shows 9999, while the file must go on holding
        // 99999999999.
        const QByteArray before = "[General]\nsheetCount=7\n[answers]\ndenominatorLimit=99999999999\n";
        QVERIFY(writeFile(path, before));
        {
            SettingsStore store(path);
            Controls controls;
            controls.window.show();
            QVERIFY(QTest::qWaitForWindowActive(&controls.window));
            KeptControls kept = controls.kept();
            kept.answersOnSeparateSheet = nullptr; // a control the window may not have
            // Controls are filled from the store first and followed afterwards. If they were
            // followed while being filled, the restored values would count as changes and be
            // written back, which the comparison with the old bytes below would catch.
            const KeptSettings restored = restoreAndKeep(store, kept);
            QCOMPARE(restored.sheetCount, 7);
            QCOMPARE(controls.sheets->value(), 7);
            QCOMPARE(controls.denominator->value(), 9999);
            QCOMPARE(controls.whole->value(), DefaultWholeLimit);
            QVERIFY(!controls.pdf->isChecked());
            // Restoring writes nothing back.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);

            // The teacher types 32 and ticks two boxes; the program is then killed, as it were: the file
            // already holds them.
            typeInto(controls.sheets, QStringLiteral("32"));
            typeInto(controls.whole, QStringLiteral("40"));
            controls.answers->click();
            controls.pdf->click();
            // Clicked although its pointer was set to null above. The click must not reach the
            // file, and the last check of this test finds the box unticked.
            controls.separate->click();
            QVERIFY(QFile::copy(path, dir.filePath(QStringLiteral("copy.conf"))));
        }
        // Works from the copy taken while the first store was alive, so whatever that store might
        // write on closing plays no part. The denominator was never touched: 99999999999 is still
        // in the copy and is brought to 9999 once more.
        SettingsStore next(dir.filePath(QStringLiteral("copy.conf")));
        Controls again;
        restoreAndKeep(next, again.kept());
        QCOMPARE(again.sheets->value(), 32);
        QCOMPARE(again.denominator->value(), 9999);
        QCOMPARE(again.whole->value(), 40);
        QVERIFY(again.answers->isChecked());
        QVERIFY(again.pdf->isChecked());
        QVERIFY(!again.separate->isChecked()); // left out above
    }

    void theWindowStartsAgainWithEverythingItKept()
    {
        QTemporaryDir dir;
        const QString pdfFolder = dir.filePath(QStringLiteral("算数 プリント"));
        QVERIFY(QDir().mkpath(pdfFolder));
        const QString file = dir.filePath(QStringLiteral("quorvel.conf"));
        // Starts from a complete A4 printer and changes the four things that describe prints, so
        // that the text comparison at the end covers the name, paper, orientation and copies.
        PrinterSettings chosen = test::a4Printer();
        chosen.printerName = QStringLiteral("職員室, 2F");
        chosen.pageLayout.setPageSize(QPageSize(QPageSize::B5));
        chosen.pageLayout.setOrientation(QPageLayout::Landscape);
        chosen.copyCount = 3;
        const QString copy = dir.filePath(QStringLiteral("copy.conf"));
        {
            WindowHarness first(file);
            first.recordGenerators();
            first.form.show();
            QVERIFY(QTest::qWaitForWindowActive(&first.form));
            // One run saved as a PDF in a folder of the teacher's choosing, then the options of every day.
            first.savePathAsker = [&](const QString&) { return pdfFolder + QStringLiteral("/かけ算.pdf"); };
            first.form.SaveAsPdfBox->click();
            // The PDF folder has no control of its own: it is learnt from the path the teacher
            // gives during a run, so a run has to take place. It comes before 32 is typed, while
            // the sheet count is still 1, hence the one sheet expected next.
            first.form.generate(ProblemType::Image2);
            QCOMPARE(first.printed.sheets.size(), std::size_t(1));
            typeInto(first.form.SpinEdit1, QStringLiteral("32"));
            typeInto(first.form.SpinEdit4, QStringLiteral("48"));
            typeInto(first.form.SpinEdit5, QStringLiteral("40"));
            first.form.CheckBox1->click();
            first.form.setPrinterSettings(chosen);
            // The program is killed, as it were, with the window still open: the file already holds it all.
            QVERIFY(QFile::copy(file, copy));
        }
        // The first window is gone and this one reads the copy, so what it shows was in the file
        // while the first was still open.
        WindowHarness next(copy);
        QCOMPARE(describe(next.form), QStringLiteral("sheets 32, limits 48/40, answers on, pdf on"));
        QCOMPARE(describe(next.form.printerSettings()), describe(chosen));
        // The asker notes the path it is offered and returns an empty text, so no file name is
        // given. The kept folder must appear in the proposal, and ending the run this way must
        // bring up no message.
        QString proposed;
        next.savePathAsker = [&](const QString& path) {
            proposed = path;
            return QString();
        };
        next.form.generate(ProblemType::Image2);
        QCOMPARE(QFileInfo(proposed).absolutePath(), pdfFolder);
        QVERIFY(next.messages.isEmpty());
        QVERIFY(next.form.QuietLine->isHidden());
    }

    void aBadSettingsFileStartsTheWindowWithTheDefaults_data()
    {
        // Each row pairs the bytes of a file with the line describe should give for the window. In
        // the last row -5 sheets become 1, "abc" leaves the denominator at its default,
        // 99999999999 becomes 9999, and "yes" and 2 do not count as ticks.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QByteArray garbage;
        QRandomGenerator random(32);
        for (int i = 0; i < 2048; ++i)
            garbage.append(static_cast<char>(random.bounded(256)));
        QTest::newRow("garbage") << garbage << Defaults;
        QTest::newRow("empty") << QByteArray() << Defaults;
        // Brought into the fields' bounds as typed input is.
        QTest::newRow("out of range")
            << QByteArray("[General]\nsheetCount=-5\n[answers]\ndenominatorLimit=abc\nwholeLimit=99999999999\n"
                          "withAnswers=yes\n[pdf]\nsaveInstead=2\n[printer]\npaper=Q9\norientation=up\ncopies=-1\n")
            << QStringLiteral("sheets 1, limits %1/9999, answers off, pdf off").arg(DefaultDenominatorLimit);
    }
    void aBadSettingsFileStartsTheWindowWithTheDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvel.conf"));
        QVERIFY(writeFile(path, file));
        WindowHarness h(path);
        h.form.show();
        QCOMPARE(describe(h.form), shown);
        // The kept paper, orientation and copies in the last row are unusable too, so the window
        // has to show the system printer's settings unchanged. The checks that follow make sure
        // this happens in silence: no message, question, dialog or quiet line.
        QCOMPARE(describe(h.form.printerSettings()), describe(h.systemPrinter));
        QVERIFY(h.messages.isEmpty());
        QVERIFY(h.questions.isEmpty());
        QVERIFY(!anyDialog());
        QVERIFY(h.form.QuietLine->isHidden());
    }

    // A settings file that is no regular file could hang the start (a FIFO waits for a writer) or never
    // end (a device): it is left alone, the window starts with the defaults and says so once, and changes
    // are kept for the session only.
    void aSettingsFileThatIsNoRegularFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("device that never ends") << "device";
    }
    void aSettingsFileThatIsNoRegularFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quorvel.conf"));
        // mkfifo is a system call and needs the path as bytes in the file system's encoding. The
        // device is reached through a link, so a look at the link alone would not tell that there
        // is no regular file behind it.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        const QFileInfo before(path);

        // Times the store by itself, without the window. A read that waits for ever would not get
        // as far as the check; the limit of 2000 ms catches one that ends but takes too long.
        QElapsedTimer clock;
        clock.start();
        {
            SettingsStore store(path);
            QCOMPARE(store.load(), KeptSettings {});
            QVERIFY(store.isFileIgnored());
            store.set(&KeptSettings::sheetCount, 32);
            store.set(&KeptSettings::withAnswers, true);
            KeptSettings changed;
            changed.sheetCount = 32;
            changed.withAnswers = true;
            // The two changes are held in memory and both come back from the same store, although
            // the file is ignored.
            QCOMPARE(store.load(), changed);
        }
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));

        // Opens the same path anew, so the 32 set above must not show: it ended with its store.
        // The quiet line has to name the path, as the teacher could not otherwise tell which file
        // is meant.
        WindowHarness h(path);
        h.form.show();
        QCOMPARE(describe(h.form), Defaults);
        QVERIFY(h.form.QuietLine->isVisible());
        QCOMPARE(h.form.QuietLine->text(),
            QStringLiteral(
                "設定ファイル %1 は普通のファイルではないため、初めの設定で始めました。設定は保存されません。")
                .arg(path));
        typeInto(h.form.SpinEdit1, QStringLiteral("7"));
        QCOMPARE(h.form.SpinEdit1->value(), 7);
        QVERIFY(h.messages.isEmpty());
        // Nothing was written where the file is.
        const QFileInfo after(path);
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isFile(), false);
    }

    void anUnwritableSettingsFolderStillLetsTheWindowRun()
    {
        // A folder that cannot be made, by root either: a file stands in its place.
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("config")), "not a folder"));
        const QString path = dir.filePath(QStringLiteral("config/quorvel.conf"));
        {
            WindowHarness h(path);
            h.recordGenerators();
            h.form.show();
            QVERIFY(QTest::qWaitForWindowActive(&h.form));
            typeInto(h.form.SpinEdit1, QStringLiteral("3"));
            // Changes the copies alone, so the printer stays the system's. The click that follows
            // prints three sheets, the number typed; the copies are not counted into the sheets
            // recorded.
            PrinterSettings chosen = h.systemPrinter;
            chosen.copyCount = 2;
            h.form.setPrinterSettings(chosen);
            QTest::mouseClick(h.form.BitBtns[3], Qt::LeftButton);
            QCOMPARE(h.printed.sheets.size(), std::size_t(3));
            QCOMPARE(h.form.printerSettings().copyCount, 2);
            QVERIFY(h.messages.isEmpty());
            QVERIFY(!anyDialog());
        }
        QVERIFY(!QFile::exists(path));
        // A second window on the same path shows that nothing of the first one's session was
        // carried over by some other way.
        WindowHarness again(path);
        QCOMPARE(describe(again.form), Defaults);
    }

    void aKeptPrinterThatIsGoneGivesTheDefaultPrinterSaidOnceInTheQuietLine()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("quorvel.conf"));
        // The store lives just for this statement, so the file is written and closed before the
        // harness opens it.
        SettingsStore(file).setPrinter({ QStringLiteral("Room 3"), QPageSize::B5, QPageLayout::Landscape, 2 });
        WindowHarness h(file);
        // The printer's name and the two functions below are put in place after the window is
        // built. The quiet line still names "PDF", so the window must look the printer up later
        // than in its constructor.
        h.systemPrinter.printerName = QStringLiteral("PDF");
        QStringList asked;
        h.printerExists = [&](const QString& printer) {
            asked << printer;
            return printer != QLatin1String("Room 3");
        };
        QStringList printedOn;
        // Notes the printer of each run and passes the work on to the harness's recording plan, so
        // no real printer is needed.
        h.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString&) {
            printedOn << s.printerName;
            return h.recordingPlan(s, saveAs);
        };
        h.form.show();
        h.form.printWorksheets();
        h.form.printWorksheets();
        // Two runs but one question: the answer is remembered, and a printer that is gone is not
        // looked for again at every print.
        QCOMPARE(asked, QStringList { QStringLiteral("Room 3") });
        QCOMPARE(printedOn, (QStringList { QStringLiteral("PDF"), QStringLiteral("PDF") }));
        // The default printer with its own paper; the copies are the teacher's.
        PrinterSettings expected = h.systemPrinter;
        // The kept B5 and landscape belong to the missing printer and are dropped with it, while
        // the 2 copies stay. The expected settings are thus the system printer's with the copies
        // alone changed.
        expected.copyCount = 2;
        QCOMPARE(describe(h.form.printerSettings()), describe(expected));
        QVERIFY(h.form.QuietLine->isVisible());
        QCOMPARE(h.form.QuietLine->text(),
            QStringLiteral("前回のプリンタ「Room 3」が見つからないため、既定のプリンタ「PDF」を使います。"));
        QVERIFY(h.messages.isEmpty());
        QVERIFY(!anyDialog());
        // Kept as chosen: the printer may come back, and printer setup is where the teacher changes it.
        QCOMPARE(SettingsStore(file).load().printer.name, QStringLiteral("Room 3"));
    }

private:
    // Removed when the test object is destroyed, which is after the last test, so the folder named
    // in the environment exists for the whole run.
    QTemporaryDir m_config;
};

// Supplies main and the application object that the widgets need before they can be built. The
// include after it brings in the meta-object code, as the class with Q_OBJECT stands in a source
// file and not in a header.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
