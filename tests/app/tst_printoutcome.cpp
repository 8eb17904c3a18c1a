// SPDX-License-Identifier: GPL-3.0-or-later
// What a print run tells the teacher, and where the sheets end up, when the printer or the disk does not
// do as asked.

#include "form1.h"
#include "form2.h"
#include "keylayout.h"
#include "pdfdocument.h"
#include "printersetup.h"
#include "printkit.h"
#include "printreport.h"
#include "progresswindow.h"
#include "recordingsurface.h"
#include "testutil.h"
#include "windowkit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quorvel;

namespace {

// 100 rows, so that three sheets of 30 never reach the shuffle and every run draws the same cells.
void fillFixedRows(ProblemTables& tables)
{
    // Rows count from 1, and k % 9 and k % 7 vary the numbers without any randomness: k = 1 gives
    // 2 and 2 beside the fixed 11 and 13, k = 9 gives 1 and 3. A run of 12 sheets of 30 asks for
    // 360 problems, more than these rows hold, so the tests of that size compare job titles and
    // page counts, not cells.
    for (std::int32_t k = 1; k <= 100; ++k)
        row(tables.monai, k) = { 0, k % 9 + 1, 11, 0, k % 7 + 1, 13, 1 + k % 2, 0, 1, 2, 0, 0, 0, 0, 0, 0 };
    // The count has to match the last row filled above, because the loop writes the rows without
    // touching it.
    tables.ValidCount = 100;
}

// A file that cannot be opened reads as no bytes, just like an empty one, so the tests check the
// folder's listing before they count the pages of a PDF.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pages of the answer key of sheets of perSheet problems on the harness's A4 printer.
std::int32_t keyPagesFor(std::int32_t sheets, std::int32_t perSheet)
{
    // The printable area in pixels at the print resolution, inside the margins. The key's page
    // count depends on it, so the tests compute the count here instead of writing a number down.
    const QRect page = test::a4Printer().pageLayout.paintRectPixels(PrintResolution);
    // ComputeKeyLayout takes the problems per sheet before the number of sheets, the reverse of
    // this function's own order. Both are plain integers, so the compiler would not notice a swap.
    return ComputeKeyLayout(page.width(), page.height(), perSheet, sheets).PageCount;
}

// The names of a run's jobs: sheets of sheetCount, then key pages of keyPages.
QStringList jobTitles(int sheets, int sheetCount, int keyJobs, int keyPages)
{
    // The job counts and the totals differ when a run stops early: jobTitles(2, 3, 0, 1) gives the
    // titles of sheets 1 and 2 of 3 and no key title, so its last argument then has no effect.
    QStringList titles;
    for (int i = 1; i <= sheets; ++i)
        titles << QString::fromStdString(worksheetJobName(i, sheetCount));
    // Key titles start again at 1 and have their own total; they do not carry on from the sheets'
    // numbers.
    for (int i = 1; i <= keyJobs; ++i)
        titles << QString::fromStdString(keyJobName(i, keyPages));
    return titles;
}

// The program's progress window, with the text it shows (or is about to) after each page written down.
class WatchedProgressWindow final : public RunProgress {
public:
    // The real window is built on the same parent that is kept here, because sheetDone finds the
    // dialog through that parent. The list is held by reference, so it must outlive the run that
    // writes to it.
    WatchedProgressWindow(QWidget* parent, QStringList& shown)
        : m_window(parent, Destination::Printer)
        , m_parent(parent)
        , m_shown(shown)
    {
    }
    // Called after a key page as well as after a sheet, so sheet and sheetCount cover both: the
    // key of a three-sheet run arrives as page 4 of 4.
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override
    {
        // The real window has to be updated first; read before this call, the text and the bar
        // would still be those of the page before.
        m_window.sheetDone(sheet, sheetCount);
        // The wrapper has no access to the dialog inside ProgressWindow, so it looks for it among
        // the parent's children. This relies on the form having one progress dialog at a time.
        const auto* dialog = m_parent->findChild<QProgressDialog*>();
        m_shown << QStringLiteral("%1 [%2/%3]").arg(m_window.text()).arg(dialog->value()).arg(dialog->maximum());
    }
    // Passed straight on, so watching the window does not change when a run stops.
    bool cancelRequested() override { return m_window.cancelRequested(); }

private:
    ProgressWindow m_window;
    QWidget* m_parent;
    QStringList& m_shown;
};

} // namespace

// The print cases click the form's own buttons in a WindowHarness and replace only the harness's
// hooks, such as planner, generator, progress or confirmer. They then compare what reached the
// spooler, what lies in a temporary folder and what the teacher was told. The wording itself is
// pinned without a window, by calling printRunMessage directly.
class TestPrintOutcome : public QObject {
    Q_OBJECT
    test::OwnTables t;

private slots:
    // Where the sheets go when the printer refuses some, cannot start, or is not there, and what the
    // teacher is told: in the message <printer> stands for the printer's name and <pdf> for the one PDF
    // that holds the rest. The window takes the next click as usual.
    void whatThePrinterDidNotTakeGoesToOnePdf_data()
    {
        // Where the fallback can be written, printed and savedPages add up to sheets: no sheet is
        // lost and none comes out twice.
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("refuseFrom"); // job of the print service, 1-based; 0 never
        QTest::addColumn<bool>("startRefused"); // the printer cannot start a job at all
        QTest::addColumn<bool>("printerInstalled");
        QTest::addColumn<bool>("folderGone"); // the fallback folder cannot be written
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("savedPages"); // -1: no file
        QTest::addColumn<QString>("message");
        // The opening line that the refusal rows share. The row without a printer does not use it,
        // since nothing was there to refuse.
        const QString refused = QStringLiteral("プリンタ「<printer>」が印刷を受け付けませんでした。\n");
        QTest::newRow("all printed: nothing to say") << 3 << 0 << false << true << false << 3 << -1 << QString();
        QTest::newRow("refused at job 1")
            << 3 << 1 << false << true << false << 0 << 3
            << refused + "3 枚中 0 枚をプリンタに送りました。\n残りの 3 枚は PDF ファイルに保存しました。\n<pdf>";
        // Jobs 1 to 3 are accepted and job 4 is refused. The refused sheet belongs to the rest, so
        // the PDF holds sheets 4 and 5, two pages.
        QTest::newRow("refused at job 4 of 5")
            << 5 << 4 << false << true << false << 3 << 2
            << refused + "5 枚中 3 枚をプリンタに送りました。\n残りの 2 枚は PDF ファイルに保存しました。\n<pdf>";
        // The last sheet is lost to the printer only once the two before it have gone through, so
        // the PDF has a single page. This guards against a run that counts its last sheet as
        // printed too early.
        QTest::newRow("refused at the end of the last job")
            << 3 << 3 << false << true << false << 2 << 1
            << refused + "3 枚中 2 枚をプリンタに送りました。\n残りの 1 枚は PDF ファイルに保存しました。\n<pdf>";
        // refuseFrom stays 0 because the refusal comes from the replaced target, before any job
        // reaches the spooler. The teacher reads the same message as for a refusal at job 1.
        QTest::newRow("a printer that cannot start a job")
            << 3 << 0 << true << true << false << 0 << 3
            << refused + "3 枚中 0 枚をプリンタに送りました。\n残りの 3 枚は PDF ファイルに保存しました。\n<pdf>";
        // The PDF is the run's planned destination here and not a fallback, so the message gives
        // no count of sheets sent and left over.
        QTest::newRow("no printer at all") << 2 << 0 << false << false << false << 0 << 2
                                           << "プリンタが見つからないため、PDF ファイルに保存しました。\n<pdf>";
        // Job 1 is accepted and job 2 refused, then the PDF fails as well. The message gives no
        // number for the sheets left over but still names the file that was tried.
        QTest::newRow("a fallback that cannot be saved") << 3 << 2 << false << true << true << 1 << -1
                                                         << refused
                + "3 枚中 1 枚をプリンタに送りました。\n残りの用紙は PDF "
                  "ファイルにも保存できませんでした（書き込みに失敗しました）。\n<pdf>";
    }
    void whatThePrinterDidNotTakeGoesToOnePdf()
    {
        QFETCH(int, sheets);
        QFETCH(int, refuseFrom);
        QFETCH(bool, startRefused);
        QFETCH(bool, printerInstalled);
        QFETCH(bool, folderGone);
        QFETCH(int, printed);
        QFETCH(int, savedPages);
        QFETCH(QString, message);
        QTemporaryDir root;
        // The subfolder is never created, so a file cannot be opened in it. The listing further
        // down looks in root itself, where a file saved in the wrong place would show.
        const QString folder = folderGone ? root.filePath("gone") : root.path();
        // Declared before the harness, which prints through it, so that it is destroyed after the
        // harness.
        test::RecordingSpooler spooler;
        spooler.refuseFrom = refuseFrom;
        spooler.printerInstalled = printerInstalled;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder);
        if (startRefused) {
            // The real planning still runs, so the destination and the fallback are the ones the
            // program would choose; only the target is exchanged for one that refuses to start.
            w.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString& f) {
                DestinationPlan plan = planDestination(s, saveAs, spooler, f);
                plan.target = std::make_unique<test::RefusingTarget>();
                return plan;
            };
        }
        w.form.SpinEdit1->setValue(sheets);

        w.form.BitBtns[72]->click(); // the 30 button of Image19

        // accepted() leaves out the refused job, while jobs includes it: refused at job 4 of 5,
        // the spooler has seen four jobs and accepted three.
        QCOMPARE(spooler.accepted(), printed);
        // Nothing more goes to a printer that has refused once.
        if (!startRefused && printerInstalled)
            QCOMPARE(static_cast<int>(spooler.jobs.size()), refuseFrom == 0 ? sheets : refuseFrom);
        // Hidden files are listed too, so that a half-written or temporary file left behind by a
        // run counts as a file too many.
        const QStringList saved = QDir(root.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(saved.size(), savedPages < 0 ? 0 : 1);
        QString pdf;
        if (savedPages >= 0) {
            QVERIFY(saved[0].startsWith("Quorvel-"));
            // Rows that expect a file leave folderGone false, so folder and root are the same
            // place here and the path matches the one in the message.
            pdf = QDir(folder).filePath(saved[0]);
            QCOMPARE(test::pdfPageCount(contents(pdf)), savedPages);
        }
        if (message.isEmpty()) {
            QVERIFY(w.messages.isEmpty());
        } else {
            // A fallback that failed names the file it could not write, a new name of the moment.
            message.replace("<printer>", "Staff Room Laser");
            // Everything before the placeholder is known in advance. When no file was saved only
            // that part is compared; otherwise the placeholder is replaced by the path found on
            // disk and the whole message has to match.
            const qsizetype at = message.indexOf("<pdf>");
            QCOMPARE(w.messages.size(), 1);
            if (pdf.isEmpty())
                QVERIFY2(w.messages[0].startsWith(message.left(at)), qPrintable(w.messages[0]));
            else
                QCOMPARE(w.messages[0], message.replace("<pdf>", pdf));
        }
        // An empty colour means that the busy dot is off. A run that ended in an error must clear
        // it just like one that went well.
        QVERIFY(!w.form.busyDotColor());

        // The second run uses another button and the same spooler and folder, so what went wrong
        // the first time goes wrong again.
        w.form.BitBtns[68]->click(); // the 30 button of Image9
        QCOMPARE(w.printRuns, 2);
        // A failing set-up speaks once a run, which makes two messages after two clicks; the row
        // where all is printed still has none.
        QCOMPARE(w.messages.size(), message.isEmpty() ? 0 : 2);
    }

    // With 「答えつき」 and 「答えは別紙」 the key follows the sheets, one job a page. A printer that refuses
    // part-way leaves the rest of the sheets and the whole key, or the rest of the key, in the one PDF;
    // 中止 still gives the key of the sheets printed. Sheets of 30 problems.
    void aKeyedRunStoppedPartWay_data()
    {
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("refuseFrom"); // job of the print service, 1-based; 0 never
        QTest::addColumn<int>("cancelAfter"); // 中止 once this sheet is done; 0 never
        // The refused job is in this list as well, since it was handed over before it was refused;
        // accepted is then one less than the number of titles.
        QTest::addColumn<QStringList>("jobs"); // handed to the print service, in order
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("savedPages"); // -1: no file
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("プリンタ「Staff Room Laser」が印刷を受け付けませんでした。\n");
        // Sheet 1 is accepted and sheet 2 refused. Sheets 2 and 3 and the single key page go to
        // the PDF, hence 2 + 1 pages and no key title among the jobs.
        QTest::newRow("refused at sheet 2 of 3, before the key")
            << 3 << 2 << 0 << jobTitles(2, 3, 0, 1) << 1 << 2 + 1
            << refused + "3 枚中 1 枚をプリンタに送りました。\n残りの 2 枚と答え 1 枚は PDF ファイルに保存しました。\n<pdf>";
        // Enough sheets for a key of several pages; the second is refused.
        const int keyPages = keyPagesFor(12, 30);
        // The key follows twelve sheets, so its second page is job 14. Thirteen jobs are accepted,
        // and every key page but the first goes to the PDF.
        QTest::newRow("refused at the key's second page")
            << 12 << 12 + 2 << 0 << jobTitles(12, 12, 2, keyPages) << 12 + 1 << keyPages - 1
            << refused
                + QStringLiteral("12 枚中 12 枚と、答え %1 枚中 1 枚をプリンタに送りました。\n残りの答え %2 枚は PDF "
                                 "ファイルに保存しました。\n<pdf>")
                      .arg(keyPages)
                      .arg(keyPages - 1);
        // Stopping is not a refusal: the third sheet is dropped and not saved. The two printed
        // sheets and their one key page make three accepted jobs.
        QTest::newRow("中止 after sheet 2 of 3")
            << 3 << 0 << 2 << jobTitles(2, 3, 1, 1) << 3 << -1
            << "印刷を中止しました。\n3 枚中 2 枚と、その答え 1 枚をプリンタに送りました。";
        // The key is laid out again for the seven sheets that came out, so both the number of key
        // jobs and the total in their titles come from keyPagesFor(7, 30), not from the twelve
        // sheets asked for.
        QTest::newRow("中止 after sheet 7 of 12: the key of seven")
            << 12 << 0 << 7 << jobTitles(7, 12, keyPagesFor(7, 30), keyPagesFor(7, 30)) << 7 + keyPagesFor(7, 30) << -1
            << QStringLiteral("印刷を中止しました。\n12 枚中 7 枚と、その答え %1 枚をプリンタに送りました。")
                   .arg(keyPagesFor(7, 30));
        // Key pages are reported as done like sheets, so the thirteenth report is the key's first
        // page. All the sheets are out by then, and the titles keep the total of the full key.
        QTest::newRow("中止 after the key's first page: the rest of the key stays unprinted")
            << 12 << 0 << 12 + 1 << jobTitles(12, 12, 1, keyPages) << 12 + 1 << -1
            << QStringLiteral("印刷を中止しました。\n12 枚中 12 枚と、答え %1 枚中 1 枚をプリンタに送りました。").arg(keyPages);
    }
    void aKeyedRunStoppedPartWay()
    {
        QFETCH(int, sheets);
        QFETCH(int, refuseFrom);
        QFETCH(int, cancelAfter);
        QFETCH(QStringList, jobs);
        QFETCH(int, accepted);
        QFETCH(int, savedPages);
        QFETCH(QString, message);
        // The rows that stop inside the key need a second page. With a one-page key, job 14 would
        // not exist and nothing would be refused, so a change of layout should fail here, with a
        // clear cause.
        QVERIFY(keyPagesFor(12, 30) >= 2);
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        spooler.refuseFrom = refuseFrom;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        // The problem type and the random source are ignored, so the rows are the same whichever
        // button is clicked.
        w.generator = [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); };
        // cancelAfter is captured by value and a new object is made for each run, so the count of
        // finished pages starts afresh.
        w.progress = [cancelAfter] { return std::make_unique<test::CancellingProgress>(cancelAfter); };
        w.form.SpinEdit1->setValue(sheets);
        w.form.CheckBox1->setChecked(true);
        // The separate key can be chosen only while answers are on, so the boxes are ticked in the
        // order a teacher would have to use.
        w.form.CheckBox3->setChecked(true);

        w.form.BitBtns[4]->click(); // the 30 button of fraction × whole number

        QStringList titles;
        for (const SpoolJob& job : spooler.jobs)
            titles << job.title;
        // Compares order as well as content: a key page sent before the last sheet would fail here
        // even if the counts were right.
        QCOMPARE(titles, jobs);
        QCOMPARE(spooler.accepted(), accepted);
        const QStringList saved = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(saved.size(), savedPages < 0 ? 0 : 1);
        // saved[0] is read only in rows that expect a file, and the size check above has already
        // ended the test if the file is not there.
        const QString pdf = savedPages < 0 ? QString() : QDir(folder.path()).filePath(saved[0]);
        if (savedPages >= 0)
            QCOMPARE(test::pdfPageCount(contents(pdf)), savedPages);
        // Comparing the whole list also proves that the run spoke once. Rows that save no file
        // have no placeholder, so replacing it with an empty path changes nothing.
        QCOMPARE(w.messages, QStringList { message.replace("<pdf>", pdf) });
        QVERIFY(!w.form.busyDotColor());
    }

    // The progress window counts the key's pages after the sheets: 3 sheets and their key are 4 pages.
    void theProgressWindowCountsTheKeysPages()
    {
        test::WindowHarness w;
        w.generator = [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); };
        QStringList shown;
        // The form is the dialog's parent, which is where WatchedProgressWindow looks for it.
        w.progress = [&] { return std::make_unique<WatchedProgressWindow>(&w.form, shown); };
        w.form.SpinEdit1->setValue(3);
        w.form.CheckBox1->setChecked(true);
        w.form.CheckBox3->setChecked(true);

        w.form.BitBtns[3]->click();

        QCOMPARE(w.printed.jobNames.size(), std::size_t(4));
        // The total is 4 from the first page on, so the key is counted before it is printed.
        // QProgressDialog by default resets its value on reaching the maximum; the last entry,
        // [4/4], requires that the bar stays full.
        QCOMPARE(shown,
            QStringList({ "4 枚中 1 枚目までプリンタに送りました [1/4]", "4 枚中 2 枚目までプリンタに送りました [2/4]",
                "4 枚中 3 枚目までプリンタに送りました [3/4]", "4 枚中 4 枚目までプリンタに送りました [4/4]" }));
    }

    void aFileChosenInPrinterSetupIsOnlyReplacedWhenTheTeacherSaysSo()
    {
        QTemporaryDir folder;
        const QString chosen = folder.filePath("sheets.pdf");
        // The earlier file is written again on each pass, and each pass has its own spooler and
        // window, so neither answer depends on the other.
        for (const bool answer : { false, true }) {
            {
                // The inner block closes the file before the run starts, so its bytes are on disk
                // and no open handle stands in the way of replacing it.
                QFile earlier(chosen);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("last week's sheets");
            }
            test::RecordingSpooler spooler;
            test::WindowHarness w;
            w.attachGlyphs();
            w.printThrough(spooler, folder.path());
            PrinterSettings settings = w.form.printerSettings();
            // A file name in the settings sends the run to that file, though a printer is
            // installed in the spooler and the PDF box is not ticked.
            settings.outputFileName = chosen;
            w.form.setPrinterSettings(settings);
            QStringList questions;
            // The comma operator first writes the question down and then returns the answer.
            w.confirmer = [&](const QString& q) { return questions << q, answer; };
            w.form.SpinEdit1->setValue(2);

            w.form.BitBtns[68]->click(); // the 30 button of Image9

            // One question for the whole run, not one for each of its two sheets.
            QCOMPARE(questions, QStringList { chosen + QStringLiteral(" は既にあります。上書きしますか？") });
            if (answer) {
                QCOMPARE(test::pdfPageCount(contents(chosen)), 2);
                QVERIFY(w.messages.isEmpty());
            } else {
                // The bytes are compared, not just the presence of the file: opening it for
                // writing before asking would already have emptied it.
                QCOMPARE(contents(chosen), QByteArray("last week's sheets"));
                QCOMPARE(w.messages,
                    QStringList { QStringLiteral("印刷を取りやめました。%1 はそのままです。").arg(chosen) });
            }
            // Holds for both answers: a declined overwrite must not save under another name, and
            // an accepted one must leave no temporary file beside the result.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "sheets.pdf" });
            QVERIFY(!w.form.busyDotColor());
        }
    }

    // Printer setup opens on the current printer and paper, and a confirm that changes nothing keeps them.
    void printerSetupConfirmedUnchangedKeepsThePaper()
    {
        test::WindowHarness w;
        PrinterSettings letter = w.form.printerSettings();
        // Paper, orientation and margins are all set, the margins in points, which is the
        // constructor's default unit. Letter in landscape makes a fall back to upright A4 show in
        // either of the two checks below.
        letter.pageLayout
            = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12));
        for (const bool confirm : { true, false }) {
            // askPrinterSetup does not return until its dialog closes, so the timer must be
            // started first. It fires inside the dialog's own event loop and closes it as the user
            // would.
            QTimer::singleShot(200, [confirm] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                confirm ? dialog->accept() : dialog->reject();
            });
            const std::optional<PrinterSettings> chosen = askPrinterSetup(&w.form, letter);
            QCOMPARE(chosen.has_value(), confirm);
            if (!chosen)
                continue;
            // isEquivalentTo compares the size and leaves the name aside, so a printer's own name
            // for the same paper does not matter.
            QVERIFY(chosen->pageLayout.pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
            QCOMPARE(chosen->pageLayout.orientation(), QPageLayout::Landscape);
            QCOMPARE(chosen->printerName, letter.printerName);
        }
    }

    // The printer setup button opens the setup on what the runs use; only a confirmed choice is used and kept.
    void printerSetupGoesThroughTheRunsServices()
    {
        test::WindowHarness w;
        PrinterSettings staffRoom = w.form.printerSettings();
        staffRoom.printerName = QStringLiteral("Staff Room Laser");
        std::optional<PrinterSettings> answer;
        // answer is captured by reference and read at each click, so assigning it between clicks
        // turns a cancelled setup into a confirmed one.
        w.printerSetup = [&](const PrinterSettings&) { return answer; };

        w.form.BitBtn25->click(); // cancelled
        // An empty optional must leave the settings alone, so the name is still the empty one the
        // window started with.
        QCOMPARE(w.form.printerSettings().printerName, QString());
        answer = staffRoom;
        w.form.BitBtn25->click();
        QCOMPARE(w.form.printerSettings().printerName, staffRoom.printerName);
        w.form.BitBtn25->click();

        // The harness notes the settings at each opening. The first shows the starting printer and
        // the third the one confirmed at the second click, so a confirmed choice is what the next
        // setup opens on.
        QCOMPARE(w.setupOpenedOn.size(), std::size_t(3));
        QCOMPARE(w.setupOpenedOn[0].printerName, QString());
        QCOMPARE(w.setupOpenedOn[2].printerName, staffRoom.printerName);
        // A second window on the same settings file reads the name back, which shows that the
        // choice was written to the file and not just kept in the first window.
        QCOMPARE(test::WindowHarness(w.settings.fileName()).form.printerSettings().printerName, staffRoom.printerName);
    }

    // 「PDF で保存」: the run becomes one PDF where the teacher says, with the very sheets the printer
    // would have been handed; cancelling the save dialog does nothing at all.
    void pdfModeSavesTheSheetsThePrinterWouldHaveReceived()
    {
        QTemporaryDir folder;
        test::RecordingSpooler spooler;
        test::WindowHarness w;
        w.attachGlyphs();
        w.printThrough(spooler, folder.path());
        w.generator = [](ProblemTables& tables, ProblemType, RandomSource&, AnswerLimits&) { fillFixedRows(tables); };
        test::PrintLog printed, saved;
        // Runs to a file keep their real target, wrapped so that the sheets are also logged while
        // the PDF is written. Other runs have their target replaced by a recorder, so nothing is
        // handed to the spooler.
        w.planner = [&](const PrinterSettings& s, const std::optional<QString>& saveAs, const QString& f) {
            DestinationPlan plan = planDestination(s, saveAs, spooler, f);
            if (plan.destination == Destination::File) {
                plan.target = std::make_unique<test::TeeTarget>(std::move(plan.target), saved);
            } else {
                // On the page the printer would have had.
                const QRect page = s.pageLayout.paintRectPixels(PrintResolution);
                // Both runs must be drawn on a page of the same size, or the drawing operations
                // compared below would differ in their positions alone.
                plan.target = std::make_unique<test::RecordingTarget>(
                    printed, test::Refusal {}, PageSize { page.width(), page.height() });
            }
            return plan;
        };
        QStringList proposed;
        QString answer = folder.filePath("class 5-2.pdf");
        // answer is read at the moment of asking, so clearing it later stands for closing the
        // dialog without a choice.
        w.savePathAsker = [&](const QString& p) { return proposed << p, answer; };
        w.form.SpinEdit1->setValue(3);
        w.form.CheckBox1->setChecked(true);

        w.form.BitBtns[4]->click(); // printed, to compare with
        // The printed run leaves the quiet line empty, so the text checked after the next click
        // can only come from the saved run.
        QCOMPARE(w.form.QuietLine->text(), QString());
        w.form.SaveAsPdfBox->setChecked(true);
        w.form.BitBtns[4]->click();
        // Where it went is said in the quiet line, with no message to close.
        QCOMPARE(w.form.QuietLine->text(), QStringLiteral("3 枚を PDF に保存しました。") + answer);

        // Two runs and one proposal: the printed run did not ask for a file name.
        QCOMPARE(proposed.size(), 1);
        // Only the form of the proposed name is checked, eight digits and then six, because the
        // digits differ from run to run.
        QVERIFY(QRegularExpression(R"(/Quorvel-\d{8}-\d{6}\.pdf$)").match(proposed[0]).hasMatch());
        QCOMPARE(QFileInfo(proposed[0]).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
        QCOMPARE(test::pdfPageCount(contents(answer)), 3);
        QCOMPARE(saved.sheets.size(), std::size_t(3));
        QCOMPARE(printed.sheets.size(), std::size_t(3));
        // Comparing the operations one by one works because both runs draw from the fixed rows:
        // three sheets of 30 use 90 of the 100, with no random order between them.
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(saved.sheets[i].operations(), printed.sheets[i].operations());
        QVERIFY(spooler.jobs.empty());
        QVERIFY(w.messages.isEmpty());

        // Cancel: no generation, no sheet, no file; the next proposal is in the folder used last.
        int generated = 0;
        // A counting generator shows the order of events: the path is asked for before any
        // problems are made, so a cancelled dialog leaves the count at 0.
        w.generator = [&](ProblemTables&, ProblemType, RandomSource&, AnswerLimits&) { ++generated; };
        answer.clear();
        w.form.BitBtns[4]->click();
        QCOMPARE(generated, 0);
        QCOMPARE(saved.sheets.size(), std::size_t(3));
        QCOMPARE(printed.sheets.size(), std::size_t(3));
        // The file of the run before is still there and nothing has joined it, so cancelling
        // neither removes nor creates a file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "class 5-2.pdf" });
        QVERIFY(w.messages.isEmpty());
    }

    // Every message a run can end with, each wording pinned once; a run that went as asked says nothing.
    // Each row names only the fields of the result that matter to it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
    void everyRunEndsWithItsOwnMessage()
    {
        const auto failure
            = [](const char* device, FailureReason reason) { return JobStatus::failure(device, reason); };
        // message is a bare pointer so that nullptr can mean silence. Where the text is put
        // together from std::string, that string must live as long as the table.
        struct Case {
            const char* name;
            Destination destination;
            PrintRunResult result;
            const char* message; // nullptr: nothing is said
        };
        // The system may empty its temporary folder, the last place sheets can be saved.
        const std::string inTemp = QDir::tempPath().toStdString() + "/Quorvel-3.pdf";
        // The path comes before the warning, so a message that ends in this note must not add the
        // path a second time.
        const std::string tempNote
            = "\n" + inTemp + "\n一時フォルダは空にされることがあります。ファイルを別の場所に移してください。";
        const std::string refusedIntoTemp
            = "プリンタ「Office」が印刷を受け付けませんでした。\n3 枚中 1 枚をプリンタに送りました。\n"
              "残りの 2 枚は PDF ファイルに保存しました。"
            + tempNote;
        const std::string noPrinterIntoTemp = "プリンタが見つからないため、PDF ファイルに保存しました。" + tempNote;
        const std::string cancelledIntoTemp
            = "印刷を中止しました。\n9 枚中 5 枚を PDF ファイルに保存しました。" + tempNote;
        // No warning here, in contrast to cancelledIntoTemp: the folder is the same, but the
        // teacher picked it, so only the path follows.
        const std::string cancelledIntoOwnTemp
            = "印刷を中止しました。\n10 枚中 4 枚を PDF ファイルに保存しました。\n" + inTemp;
        // Designated initialisers must follow the order in which PrintRunResult declares its
        // fields; those left out take their defaults. The numbers in a row belong together: with
        // 30 sheets asked for and 12 handed over, 18 go to the fallback, and the key's 6 pages are
        // counted beside them, not among them.
        const Case cases[] = {
            { "printed as asked", Destination::Printer, PrintRunResult { .sheetsRequested = 3, .sheetsHandedOver = 3 },
                nullptr },
            { "refused, the rest saved", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 1,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .sheetsToFallback = 2,
                    .usedFallback = true,
                    .savedFile = "/home/t/Quorvel-1.pdf" },
                "プリンタ「Office」が印刷を受け付けませんでした。\n3 枚中 1 枚をプリンタに送りました。\n"
                "残りの 2 枚は PDF ファイルに保存しました。\n/home/t/Quorvel-1.pdf" },
            { "printer gone, the rest saved", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 1,
                    .status = failure("Office", FailureReason::PrinterMissing),
                    .sheetsToFallback = 2,
                    .usedFallback = true,
                    .savedFile = "/home/t/Quorvel-1.pdf" },
                "プリンタ「Office」が見つかりませんでした。\n3 枚中 1 枚をプリンタに送りました。\n"
                "残りの 2 枚は PDF ファイルに保存しました。\n/home/t/Quorvel-1.pdf" },
            { "refused, and the rest could not be saved", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 1,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .fallbackStatus = failure("/home/t/Quorvel-1.pdf", FailureReason::DiskFull),
                    .usedFallback = true },
                "プリンタ「Office」が印刷を受け付けませんでした。\n3 枚中 1 枚をプリンタに送りました。\n"
                "残りの用紙は PDF "
                "ファイルにも保存できませんでした（ディスクの空きがありません）。\n/home/t/Quorvel-1.pdf" },
            { "refused with nowhere else to go", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 1,
                    .status = failure("Office", FailureReason::PrinterRefused) },
                "プリンタ「Office」が印刷を受け付けませんでした。\n3 枚中 1 枚をプリンタに送りました。" },
            { "cancelled at the printer", Destination::Printer,
                PrintRunResult { .sheetsRequested = 10, .sheetsHandedOver = 4, .cancelled = true },
                "印刷を中止しました。\n10 枚中 4 枚をプリンタに送りました。" },
            // With an answer key: its pages are counted apart from the sheets, whole ("その答え") when the
            // key of the sheets printed came out complete.
            { "cancelled at the printer, with the key of the sheets printed", Destination::Printer,
                PrintRunResult { .sheetsRequested = 30,
                    .sheetsHandedOver = 12,
                    .cancelled = true,
                    .keyPagesRequested = 3,
                    .keyPagesHandedOver = 3 },
                "印刷を中止しました。\n30 枚中 12 枚と、その答え 3 枚をプリンタに送りました。" },
            { "cancelled before the first sheet of a keyed run: no key", Destination::Printer,
                PrintRunResult { .sheetsRequested = 30, .cancelled = true, .keyPagesRequested = 2 },
                "中止しました。何も印刷していません。" },
            { "cancelled before the first sheet into a file: no file either", Destination::File,
                PrintRunResult { .sheetsRequested = 30, .cancelled = true }, "中止しました。何も保存していません。" },
            { "refused among the sheets: the rest and the whole key saved", Destination::Printer,
                PrintRunResult { .sheetsRequested = 30,
                    .sheetsHandedOver = 12,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .sheetsToFallback = 18,
                    .usedFallback = true,
                    .savedFile = "/home/t/Quorvel-1.pdf",
                    .keyPagesRequested = 6,
                    .keyPagesToFallback = 6 },
                "プリンタ「Office」が印刷を受け付けませんでした。\n30 枚中 12 枚をプリンタに送りました。\n"
                "残りの 18 枚と答え 6 枚は PDF ファイルに保存しました。\n/home/t/Quorvel-1.pdf" },
            { "refused inside the key", Destination::Printer,
                PrintRunResult { .sheetsRequested = 30,
                    .sheetsHandedOver = 30,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .usedFallback = true,
                    .savedFile = "/home/t/Quorvel-1.pdf",
                    .keyPagesRequested = 6,
                    .keyPagesHandedOver = 2,
                    .keyPagesToFallback = 4 },
                "プリンタ「Office」が印刷を受け付けませんでした。\n30 枚中 30 枚と、答え 6 枚中 2 枚をプリンタに送りました。\n"
                "残りの答え 4 枚は PDF ファイルに保存しました。\n/home/t/Quorvel-1.pdf" },
            { "refused at the key's first page", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 3,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .usedFallback = true,
                    .savedFile = "/home/t/Quorvel-1.pdf",
                    .keyPagesRequested = 1,
                    .keyPagesToFallback = 1 },
                "プリンタ「Office」が印刷を受け付けませんでした。\n3 枚中 3 枚をプリンタに送りました。\n"
                "残りの答え 1 枚は PDF ファイルに保存しました。\n/home/t/Quorvel-1.pdf" },
            { "saved as asked", Destination::File,
                PrintRunResult { .sheetsRequested = 2, .sheetsHandedOver = 2, .savedFile = "/tmp/x.pdf" }, nullptr },
            { "a file that could not be saved", Destination::File,
                PrintRunResult {
                    .sheetsRequested = 4, .status = failure("/media/usb/sheets.pdf", FailureReason::DiskFull) },
                "ファイルに保存できませんでした（ディスクの空きがありません）。\n/media/usb/sheets.pdf" },
            { "cancelled into a file", Destination::File,
                PrintRunResult {
                    .sheetsRequested = 10, .sheetsHandedOver = 4, .savedFile = "/tmp/x.pdf", .cancelled = true },
                "印刷を中止しました。\n10 枚中 4 枚を PDF ファイルに保存しました。\n/tmp/x.pdf" },
            { "cancelled into a file, with the key of the sheets saved", Destination::File,
                PrintRunResult { .sheetsRequested = 10,
                    .sheetsHandedOver = 4,
                    .savedFile = "/tmp/x.pdf",
                    .cancelled = true,
                    .keyPagesRequested = 1,
                    .keyPagesHandedOver = 1 },
                "印刷を中止しました。\n10 枚中 4 枚と、その答え 1 枚を PDF ファイルに保存しました。\n/tmp/x.pdf" },
            { "no printer: saved", Destination::NoPrinterPdf,
                PrintRunResult { .sheetsRequested = 2, .sheetsHandedOver = 2, .savedFile = "/home/t/Quorvel-2.pdf" },
                "プリンタが見つからないため、PDF ファイルに保存しました。\n/home/t/Quorvel-2.pdf" },
            { "no printer and no sheets", Destination::NoPrinterPdf, PrintRunResult {}, nullptr },
            { "no printer, and the file could not be saved", Destination::NoPrinterPdf,
                PrintRunResult {
                    .sheetsRequested = 2, .status = failure("/home/t/Quorvel-2.pdf", FailureReason::NoPermission) },
                "プリンタが見つからないため PDF ファイルに保存しようとしましたが、"
                "ファイルに保存できませんでした（書き込みの権限がありません）。\n/home/t/Quorvel-2.pdf" },
            { "no printer, cancelled", Destination::NoPrinterPdf,
                PrintRunResult {
                    .sheetsRequested = 9, .sheetsHandedOver = 5, .savedFile = "/home/t/Quorvel-2.pdf", .cancelled = true },
                "印刷を中止しました。\n9 枚中 5 枚を PDF ファイルに保存しました。\n/home/t/Quorvel-2.pdf" },
            { "refused, the rest saved in the temporary folder", Destination::Printer,
                PrintRunResult { .sheetsRequested = 3,
                    .sheetsHandedOver = 1,
                    .status = failure("Office", FailureReason::PrinterRefused),
                    .sheetsToFallback = 2,
                    .usedFallback = true,
                    .savedFile = inTemp },
                refusedIntoTemp.c_str() },
            { "no printer: saved in the temporary folder", Destination::NoPrinterPdf,
                PrintRunResult { .sheetsRequested = 2, .sheetsHandedOver = 2, .savedFile = inTemp },
                noPrinterIntoTemp.c_str() },
            { "no printer, cancelled, in the temporary folder", Destination::NoPrinterPdf,
                PrintRunResult { .sheetsRequested = 9, .sheetsHandedOver = 5, .savedFile = inTemp, .cancelled = true },
                cancelledIntoTemp.c_str() },
            // The teacher chose that folder.
            { "cancelled into a file of the teacher's in the temporary folder", Destination::File,
                PrintRunResult { .sheetsRequested = 10, .sheetsHandedOver = 4, .savedFile = inTemp, .cancelled = true },
                cancelledIntoOwnTemp.c_str() },
        };
        for (const Case& c : cases) {
            const std::optional<QString> message = printRunMessage(c.result, c.destination);
            // Silence is turned into a visible word on both sides, so an unexpected message and a
            // missing one both fail the comparison and can be read in the output.
            const QString said = message.value_or(QStringLiteral("(nothing)"));
            const QString expected = c.message ? QString::fromUtf8(c.message) : QStringLiteral("(nothing)");
            QVERIFY2(said == expected, qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(c.name), said)));
        }

        // These are fragments without a full stop, because the longer messages put them in
        // brackets: the text for DiskFull stands inside the message of a file that could not be
        // saved.
        const std::pair<FailureReason, const char*> reasons[] = {
            { FailureReason::PrinterRefused, "プリンタが印刷を受け付けませんでした" },
            { FailureReason::PrinterMissing, "プリンタが見つかりません" },
            { FailureReason::DiskFull, "ディスクの空きがありません" },
            { FailureReason::FileTooLarge, "ファイルの大きさの上限を超えました" },
            { FailureReason::NoPermission, "書き込みの権限がありません" },
            { FailureReason::Cancelled, "印刷を中止しました" },
            { FailureReason::WriteFailed, "書き込みに失敗しました" },
        };
        for (const auto& [reason, text] : reasons)
            QCOMPARE(failureText(reason), QString::fromUtf8(text));
    }
#pragma GCC diagnostic pop
};

// The test needs a QApplication before any form is built; with Qt Widgets in use, this macro
// creates one and then runs the private slots.
QTEST_MAIN(TestPrintOutcome)
#include "tst_printoutcome.moc"
