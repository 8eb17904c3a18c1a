// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's C++ beside the window's: the panel table, the fields' reading and words, the papers,
// the run onto pages in memory, the names of its files and the page's words.
#include "fieldrules.h"
#include "offscreenapp.h"
#include "paneltable.h"
#include "paper.h"
#include "pdfdocument.h"
#include "pdffiles.h"
#include "spinfield.h"
#include "typepanel.h"
#include "webrun.h"
#include "webwords.h"

#include "colours.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>

#include <map>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QRect toRect(const PanelRect& r) { return { r.left, r.top, r.width, r.height }; }

// The page lays its panel out from the panel's table; the window must show that same table: every button
// the page makes, at the same place, with the same count, caption colour and name, and no button besides.
// Pictures likewise.
TEST(PanelTable, IsWhatTheWindowShows)
{
    preferOffscreenPlatform();
    int argc = 1;
    char program[] = "webcore_test";
    char* argv[] = { program, nullptr };
    QApplication app(argc, argv);
    QWidget window;
    const CountButtons windowButtons = buildTypePanel(&window, {}, nullptr);

    const auto checkPicture = [&](const PanelPictureEntry& entry, const QString& words, bool starts) {
        SCOPED_TRACE(entry.name);
        const auto* picture = window.findChild<PanelPicture*>(QString::fromLatin1(entry.name));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->geometry(), toRect(entry.geometry));
        EXPECT_EQ(picture->accessibleName(), words);
        EXPECT_EQ(picture->isActive(), starts);
    };
    for (const PanelLabelEntry& label : panelLabelTable())
        checkPicture(label.picture, QString::fromUtf8(label.words), false);

    std::array<bool, 81> inTable {};
    for (const PanelTypeEntry& row : panelTypeTable()) {
        checkPicture(row.picture, QString::fromUtf8(japaneseName(row.type)), row.pictureStarts);
        for (std::size_t i = 0; i < row.buttons.size(); ++i) {
            const std::int32_t number = row.buttons[i].number;
            if (number == 0)
                continue;
            SCOPED_TRACE(number);
            ASSERT_GT(number, 0);
            ASSERT_LT(number, 81);
            EXPECT_FALSE(inTable[static_cast<std::size_t>(number)]) << "two buttons share a number";
            inTable[static_cast<std::size_t>(number)] = true;
            const QPushButton* button = windowButtons[static_cast<std::size_t>(number)];
            ASSERT_TRUE(button);
            EXPECT_EQ(button->objectName(), QStringLiteral("BitBtn%1").arg(number));
            EXPECT_EQ(button->geometry(), toRect(countButtonRect(row, i)));
            EXPECT_EQ(button->text(), QString::number(PanelCounts[i]));
            EXPECT_EQ(button->accessibleName(), QString::fromStdString(countButtonWords(row.type, PanelCounts[i])));
            EXPECT_EQ(
                button->palette().color(QPalette::ButtonText), row.caption == CaptionColour::Green ? Green : Navy);
        }
    }
    std::size_t buttons = 0;
    for (std::size_t n = 0; n < windowButtons.size(); ++n) {
        EXPECT_EQ(windowButtons[n] != nullptr, inTable[n]) << "BitBtn" << n;
        buttons += inTable[n] ? 1 : 0;
    }
    EXPECT_EQ(buttons, 79u);
}

// A narrow screen shows the window's three columns one under another, each laid out from its own part of
// the table: every place is in one column, a type's buttons in its picture's, and no column's box reaches
// into another's.
TEST(PanelTable, ColumnsAreTheWindowsThreeApart)
{
    using enum PanelColumn;
    const std::map<std::string, PanelColumn> labels { { "Image13", Multiplication }, { "Image1", Multiplication },
        { "Image8", Multiplication }, { "Image14", Division }, { "Image18", Division }, { "Image10", Division } };
    std::map<PanelColumn, QRect> boxes;
    const auto add = [&](const PanelRect& place, PanelColumn expected, const char* what) {
        EXPECT_EQ(panelColumn(place), expected) << what;
        boxes[expected] |= toRect(place);
    };
    for (const PanelLabelEntry& label : panelLabelTable())
        add(label.picture.geometry, labels.at(label.picture.name), label.picture.name);
    // The table lists the × panel's 9 types, the ÷ panel's 9, then the right-hand column's 2.
    const std::span<const PanelTypeEntry> rows = panelTypeTable();
    ASSERT_EQ(rows.size(), 20u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const PanelColumn expected = r < 9 ? Multiplication : r < 18 ? Division : RightHand;
        add(rows[r].picture.geometry, expected, rows[r].picture.name);
        for (std::size_t i = 0; i < rows[r].buttons.size(); ++i) {
            if (rows[r].buttons[i].number != 0)
                add(countButtonRect(rows[r], i), expected, rows[r].picture.name);
        }
    }
    EXPECT_FALSE(boxes[Multiplication].intersects(boxes[Division]));
    EXPECT_FALSE(boxes[Division].intersects(boxes[RightHand]));
    EXPECT_FALSE(boxes[Multiplication].intersects(boxes[RightHand]));
}

// The page hands the core its text in NFKC form; the window folds the same way. Both must read the same.
TEST(WebFields, ReadTextAsTheWindowsFieldsDo)
{
    const char* texts[] = { "12", " 1 2 ", "-7", "+8", "１２", "－３", "1\u30002", "", "-", "+", "abc", "1.5", "1e3",
        "0x10", "--1", "99999999999999999999", "-99999999999999999999", "9223372036854775807" };
    for (const char* text : texts) {
        const QString original = QString::fromUtf8(text);
        EXPECT_EQ(readFieldText(original.normalized(QString::NormalizationForm_KC).toStdString()),
            quorvel::readFieldNumber(original))
            << text;
    }
}

TEST(WebFields, BoundAndAnswerAsTheWindowDoes)
{
    const struct {
        FieldBounds bounds;
        const char* text;
        std::int32_t typed;
        std::int32_t clamped;
    } cases[] = {
        { LimitField, "5", 5, 20 }, // read as typed while the field has the focus, bounded when it loses it
        { LimitField, "12000", 12000, 9999 },
        { LimitField, "", 20, 20 }, // not a number: the minimum
        { LimitField, "99999999999999", 9999, 9999 }, // beyond an int: the bound
        { SheetCountField, "abc", 1, 1 }, // 作成枚数: one sheet at least, 9999 at most
        { SheetCountField, "0", 0, 1 },
        { SheetCountField, "-5", -5, 1 },
        { SheetCountField, "10000", 10000, 9999 },
        { SheetCountField, "99999999999999", 9999, 9999 },
        { GradeField, "7", 7, 6 }, // 学年 up to the sixth year; 0 leaves it blank
        { GradeField, "", 0, 0 },
        { ClassField, "100", 100, 99 },
    };
    for (const auto& c : cases) {
        const std::int32_t typed = typedFieldValue(c.bounds, c.text);
        EXPECT_EQ(typed, c.typed) << c.text;
        EXPECT_EQ(clampedFieldValue(c.bounds, typed), c.clamped) << c.text;
    }

    using enum SheetCountCheck::Verdict;
    const struct {
        std::int32_t sheets;
        SheetCountCheck::Verdict verdict;
        const char* words;
    } checks[] = {
        { 0, Refuse, "作成枚数を 1 以上にしてください。" },
        { 1, Go, "" },
        { 100, Go, "" },
        { 101, Ask, "101 枚印刷します。よろしいですか？" },
        { 9999, Ask, "9999 枚印刷します。よろしいですか？" },
        { 10000, Refuse, "作成枚数は 9999 枚までにしてください。" },
    };
    for (const auto& c : checks) {
        const SheetCountCheck check = checkSheetCount(c.sheets);
        EXPECT_EQ(check.verdict, c.verdict) << c.sheets;
        EXPECT_EQ(check.words, c.words) << c.sheets;
    }

    // 作成枚数 as typed when a run starts: text that is not a number is no sheets, not the field's minimum.
    const struct {
        const char* text;
        SheetCountCheck::Verdict verdict;
        const char* words;
    } typed[] = {
        { "abc", Refuse, "作成枚数を 1 以上にしてください。" },
        { "", Refuse, "作成枚数を 1 以上にしてください。" },
        { "3枚", Refuse, "作成枚数を 1 以上にしてください。" },
        { " 3 ", Go, "" },
        { "150", Ask, "150 枚印刷します。よろしいですか？" },
        { "10000", Refuse, "作成枚数は 9999 枚までにしてください。" },
        { "99999999999999999999", Ask, "9999 枚印刷します。よろしいですか？" }, // beyond an int: the bound
    };
    for (const auto& c : typed) {
        const SheetCountCheck check = checkSheetCountText(c.text);
        EXPECT_EQ(check.verdict, c.verdict) << c.text;
        EXPECT_EQ(check.words, c.words) << c.text;
    }
}

// A 600 dpi printer's page, the whole sheet of paper: A4 as sheettool's default page.
TEST(WebPaper, PagesInDevicePixels)
{
    const struct {
        const char* id;
        PageSize upright;
    } cases[] = { { "a4", { 4961, 7016 } }, { "b5", { 4299, 6071 } }, { "a5", { 3496, 4961 } },
        { "letter", { 5100, 6600 } }, { "a0", { 4961, 7016 } } };
    for (const auto& c : cases) {
        EXPECT_EQ(pagePixels(paperById(c.id), false), c.upright) << c.id;
        EXPECT_EQ(pagePixels(paperById(c.id), true), (PageSize { c.upright.height, c.upright.width })) << c.id;
    }
}

TEST(WebRun, SheetsThenKeyPagesEachNamed)
{
    WebRunOptions options;
    options.handler = "Image3Click";
    options.sheetCount = 13;
    options.countPerSheet = 30;
    options.withAnswers = true;
    options.answersOnKey = true;
    options.seed = 5;
    const WebRun run(options);
    ASSERT_EQ(run.error(), "");
    EXPECT_EQ(run.sheets(), 13);
    ASSERT_GT(run.keyPages(), 1);
    const std::vector<DrawnPage> pages = run.pages(1, run.pageCount());
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(run.pageCount()));
    ASSERT_EQ(run.marks().size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const DrawnPage& page = pages[i];
        if (i < 13) {
            EXPECT_EQ(page.sheet, static_cast<std::int32_t>(i) + 1);
            EXPECT_EQ(page.keyPage, 0);
        } else {
            EXPECT_EQ(page.sheet, 0);
            EXPECT_EQ(page.keyPage, static_cast<std::int32_t>(i) - 12);
        }
        // What the page is told a page costs is what it draws: its glyphs and lines.
        std::int32_t marks = 0;
        for (std::size_t k = 0; k < page.ops.size(); k += 1 + DrawnOps[page.ops[k]].operands)
            marks += page.ops[k] == DrawnPage::Pen ? 0 : 1;
        EXPECT_GT(marks, 0);
        EXPECT_EQ(run.marks()[i], marks) << i;
    }

    // A second run starts from cleared tables: the same seed draws the same pages; and a page drawn alone
    // is the page drawn among others.
    const WebRun again(options);
    ASSERT_EQ(again.pageCount(), run.pageCount());
    EXPECT_EQ(again.pages(run.pageCount(), run.pageCount()).front().ops, pages.back().ops);
    EXPECT_EQ(run.pages(14, 14).front().ops, pages[13].ops);
    EXPECT_TRUE(run.pages(run.pageCount() + 1, run.pageCount() + 5).empty());
}

// The page shows the error to the teacher and puts the detail in the console.
TEST(WebRun, ARunItCannotMakeIsRefusedInWordsWithTheDetailApart)
{
    const struct {
        const char* handler;
        std::int32_t count;
        PageSize page;
        const char* words;
        const char* detail;
    } cases[] = {
        { "Image99Click", 30, { 4961, 7016 }, "その種類の問題はありません。", "unknown handler Image99Click" },
        { "Image3Click", 25, { 4961, 7016 }, "1 枚の問題数は 5、10、20、30 のどれかです。", "count per sheet 25" },
        { "Image3Click", 5, { 4961, 0 }, "用紙の大きさがわかりません。", "page 4961x0 pixels" },
    };
    for (const auto& c : cases) {
        WebRunOptions options;
        options.handler = c.handler;
        options.countPerSheet = c.count;
        options.page = c.page;
        const WebRun run(options);
        EXPECT_EQ(run.error(), c.words) << c.detail;
        EXPECT_EQ(run.detail(), c.detail);
        EXPECT_EQ(run.pageCount(), 0) << c.detail;
        EXPECT_TRUE(run.pages(1, 10).empty()) << c.detail;
    }
}

// The page's ZIP holds the files the desktop writes for the same run into a folder, under a name made
// from the same clock as the desktop's one PDF.
TEST(WebFiles, NamedAsTheDesktopNamesARunsFiles)
{
    const LocalTime made { 2026, 12, 15, 9, 30, 0 };
    const QString stem = QStringLiteral("Quorvel-20261215-093000");
    EXPECT_EQ(QString::fromStdString(timestampedStem(made)), stem);
    EXPECT_EQ(timestampedStem({ 2031, 1, 2, 23, 4, 5 }), "Quorvel-20310102-230405");

    const struct {
        std::vector<std::int32_t> sheets;
        bool withKey;
    } runs[] = { { { 1, 2, 3 }, true }, { { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, false }, { { 1, 99, 100, 120 }, true } };
    for (const auto& run : runs) {
        const WebRunFiles files = webRunFiles(made, run.sheets, run.withKey);
        QStringList names;
        for (const std::string& name : files.sheets)
            names << QStringLiteral("/f/") + QString::fromStdString(name);
        if (!files.key.empty())
            names << QStringLiteral("/f/") + QString::fromStdString(files.key);
        EXPECT_EQ(names, PdfFiles::paths(QStringLiteral("/f"), stem, run.sheets, run.sheets.back(), run.withKey))
            << run.sheets.size();
        EXPECT_EQ(files.zip, stem.toStdString() + ".zip");
    }

    // The desktop's one PDF of now: the same name, read from the clock before or after it.
    const auto stemOf = [](const QDateTime& t) {
        return timestampedStem({ t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
            t.time().second() });
    };
    const QDateTime before = QDateTime::currentDateTime();
    const QString path = PdfDocument::timestampedPath(QStringLiteral("/f"));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(path == QString::fromStdString("/f/" + stemOf(before) + ".pdf")
        || path == QString::fromStdString("/f/" + stemOf(after) + ".pdf"))
        << path.toStdString();
}

// The lines the page showed when it wrote them itself; the core's own errors are in WebRun above.
TEST(WebWords, AreThePagesLines)
{
    const struct {
        std::string words;
        const char* expected;
    } cases[] = {
        { madeWords(3, 0, 1, 1), "用紙 3 枚を作りました。" },
        { madeWords(13, 2, 1, 1), "用紙 13 枚と答え 2 枚を作りました。" },
        { madeWords(5, 1, 2, 3), "用紙 5 枚と答え 1 枚を作りました。（2/3 回目の印刷）" },
        { filesProgressWords(50, 120), "PDF ファイルを作っています…（50/120）" },
        { zipWords(4, "Quorvel-20261215-093000.zip"),
            "4 個の PDF ファイルを Quorvel-20261215-093000.zip にまとめてダウンロードしました。" },
        { printingWords(1, 1), "印刷する用紙を用意しています…" },
        { printingWords(2, 23), "印刷する用紙を用意しています…（2/23 回目の印刷）" },
        // 中止: the desktop's words for nothing made, and for what went, the key counted as it counts it.
        { stoppedWords(0, 9999, 0, 1111, false), "中止しました。何も印刷していません。" },
        { stoppedWords(500, 9999, 0, 1111, false), "印刷を中止しました。9999 枚中 500 枚を印刷画面に送りました。" },
        { stoppedWords(30, 30, 3, 3, false), "印刷を中止しました。30 枚中 30 枚と、その答え 3 枚を印刷画面に送りました。" },
        { stoppedWords(30, 30, 1, 3, false), "印刷を中止しました。30 枚中 30 枚と、答え 3 枚中 1 枚を印刷画面に送りました。" },
        // A ZIP is downloaded whole or not at all.
        { stoppedWords(0, 120, 0, 0, true), "中止しました。何も保存していません。" },
        { stopWords(), "中止" },
        { pageWords(3, 0), "用紙 3 枚目" },
        { pageWords(0, 1), "答え 1 枚目" },
        { generatingWords(), "問題を作っています…" },
        { runQuestionWords(20, 3, false), "20 問の用紙を 3 枚印刷します。" },
        { runQuestionWords(5, 30, true), "5 問の用紙 30 枚を、1 枚ずつの PDF ファイルにします。" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.words, c.expected);
}

} // namespace
