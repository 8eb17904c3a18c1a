// SPDX-License-Identifier: GPL-3.0-or-later
// The web edition's C++ beside the window's: the panel table, the fields' reading and words, the papers
// and the run onto pages in memory.
#include "fieldrules.h"
#include "offscreenapp.h"
#include "paneltable.h"
#include "paper.h"
#include "spinfield.h"
#include "typepanel.h"
#include "webrun.h"

#include "colours.h"

#include <QApplication>
#include <QPushButton>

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
