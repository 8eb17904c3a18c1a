// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's C++ beside the window's: the panel table, the fields' reading and words, the papers
// and the run onto pages in memory.
#include "fields.h"
#include "panellayout.h"
#include "paper.h"
#include "spinfield.h"
#include "typepanel.h"
#include "webpanel.h"
#include "webrun.h"

#include "colours.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

namespace {

bool sameRect(const WebRect& web, const QRect& window)
{
    return web.left == window.left() && web.top == window.top() && web.width == window.width()
        && web.height == window.height();
}

// The web page's panel is the window's: same types in the same order, same pictures in the same boxes,
// same buttons, captions and names. A change to one without the other fails here.
TEST(WebPanel, IsTheWindowsPanel)
{
    const auto web = webPanelRows();
    const auto window = panelTypeRows();
    ASSERT_EQ(web.size(), window.size());
    int buttons = 0;
    for (std::size_t i = 0; i < web.size(); ++i) {
        const WebPanelRow& w = web[i];
        const PanelTypeRow& q = window[i];
        SCOPED_TRACE(q.picture.name);
        EXPECT_EQ(w.type, q.type);
        EXPECT_STREQ(w.picture.name, q.picture.name);
        EXPECT_STREQ(w.picture.file, q.picture.file);
        EXPECT_TRUE(sameRect(w.picture.geometry, q.picture.geometry));
        EXPECT_EQ(w.pictureStarts, q.pictureStarts);
        EXPECT_EQ(w.buttonWidth, q.buttonWidth);
        EXPECT_EQ(w.caption == CaptionColour::Green ? Green : Navy, q.caption);
        for (std::size_t b = 0; b < w.buttons.size(); ++b) {
            EXPECT_EQ(w.buttons[b].number, q.buttons[b].number);
            if (q.buttons[b].number == 0)
                continue;
            ++buttons;
            EXPECT_EQ(w.buttons[b].left, q.buttons[b].topLeft.x());
            EXPECT_EQ(w.buttons[b].top, q.buttons[b].topLeft.y());
            EXPECT_EQ(QString::fromStdString(webCountButtonName(w.type, WebPanelCounts[b])),
                quorvel::countButtonName(q.type, PanelCounts[b]));
        }
    }
    EXPECT_EQ(buttons, 79);

    const auto webLabels = webPanelLabels();
    const auto windowLabels = panelLabels();
    ASSERT_EQ(webLabels.size(), windowLabels.size());
    for (std::size_t i = 0; i < webLabels.size(); ++i) {
        EXPECT_STREQ(webLabels[i].picture.name, windowLabels[i].picture.name);
        EXPECT_STREQ(webLabels[i].picture.file, windowLabels[i].picture.file);
        EXPECT_TRUE(sameRect(webLabels[i].picture.geometry, windowLabels[i].picture.geometry));
        EXPECT_STREQ(webLabels[i].words, windowLabels[i].words);
    }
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
        { SheetCountField, "abc", 0, 0 }, // no bounds: 0 is the minimum, and stays
        { SheetCountField, "-5", -5, -5 },
        { SheetCountField, "99999999999999", std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::int32_t>::max() },
        { KeptSheetCountField, "0", 0, 1 },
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
    options.answers = AnswerPlacement::Key;
    options.seed = 5;
    const WebRunResult result = runWorksheet(options);
    ASSERT_EQ(result.error, "");
    ASSERT_GT(result.pages.size(), 14u);
    for (std::size_t i = 0; i < result.pages.size(); ++i) {
        const DrawnPage& page = result.pages[i];
        if (i < 13) {
            EXPECT_EQ(page.sheet, static_cast<std::int32_t>(i) + 1);
            EXPECT_EQ(page.keyPage, 0);
        } else {
            EXPECT_EQ(page.sheet, 0);
            EXPECT_EQ(page.keyPage, static_cast<std::int32_t>(i) - 12);
        }
        EXPECT_FALSE(page.ops.empty());
    }

    // A second run starts from cleared tables: the same seed draws the same pages.
    const WebRunResult again = runWorksheet(options);
    ASSERT_EQ(again.pages.size(), result.pages.size());
    EXPECT_EQ(again.pages.back().ops, result.pages.back().ops);

    options.handler = "Image99Click";
    EXPECT_NE(runWorksheet(options).error, "");
    options.handler = "Image3Click";
    options.countPerSheet = 25;
    EXPECT_NE(runWorksheet(options).error, "");
}

} // namespace
