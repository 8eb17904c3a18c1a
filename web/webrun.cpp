// SPDX-License-Identifier: GPL-3.0-or-later
#include "webrun.h"

#include "glyphtables.h"
#include "memorypages.h"
#include "problemtypes.h"
#include "random.h"
#include "tables.h"
#include "webwords.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace quorvel {

// What MemoryPages writes after each code, as the pages' readers are told it.
static_assert(DrawnOps[DrawnPage::Glyph].code == DrawnPage::Glyph && DrawnOps[DrawnPage::Glyph].operands == 6);
static_assert(DrawnOps[DrawnPage::Pen].code == DrawnPage::Pen && DrawnOps[DrawnPage::Pen].operands == 1);
static_assert(DrawnOps[DrawnPage::Line].code == DrawnPage::Line && DrawnOps[DrawnPage::Line].operands == 4);

namespace {
    // The marks of every page of a run, and nothing else of it: the run's record is what it keeps.
    class MarkCount final : public PrintTarget, private DrawingSurface {
    public:
        MarkCount(PageSize page, std::vector<std::int32_t>& marks)
            : m_page(page)
            , m_marks(marks)
        {
        }

        PageSize pageSize() override { return m_page; }
        JobStatus beginJob(const PrintJob&) override
        {
            m_marks.push_back(0);
            return JobStatus::success();
        }
        DrawingSurface& surface() override { return *this; }
        JobStatus endJob() override { return JobStatus::success(); }

    private:
        void stretchDraw(const GlyphRef&, const PixelRect&) override { ++m_marks.back(); }
        void setPenWidth(std::int32_t) override { }
        void line(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++m_marks.back(); }

        PageSize m_page;
        std::vector<std::int32_t>& m_marks;
    };

    // The generation run of a click, onto the program's tables: monai cleared first, as before every run.
    bool generate(const WebRunOptions& options, Rng& random)
    {
        const std::optional<ProblemType> type = typeByHandler(options.handler);
        if (!type)
            return false;
        ProblemTables& tables = programTables();
        tables.clearMonai();
        FixedAnswerLimits limits(options.denominatorLimit, options.wholeLimit);
        runGeneration(tables, *type, random, limits);
        return true;
    }
}

std::vector<std::int32_t> generateRows(const WebRunOptions& options)
{
    Rng random(options.seed);
    std::vector<std::int32_t> slots;
    if (!generate(options, random))
        return slots;
    const ProblemTables& tables = programTables();
    for (std::int32_t k = 1; k <= tables.ValidCount; ++k) {
        const Problem::Slots s = row(tables.monai, k).toSlots();
        slots.insert(slots.end(), s.begin(), s.end());
    }
    return slots;
}

WebRun::WebRun(const WebRunOptions& options)
    : m_page(options.page)
{
    const auto refusal = [&options]() -> std::pair<std::string, std::string> {
        if (!isCountPerSheet(options.countPerSheet))
            return { countPerSheetWords(), "count per sheet " + std::to_string(options.countPerSheet) };
        if (options.page.width < 1 || options.page.height < 1)
            return { paperWords(),
                "page " + std::to_string(options.page.width) + "x" + std::to_string(options.page.height) + " pixels" };
        return {};
    };
    std::tie(m_error, m_detail) = refusal();
    if (!m_error.empty())
        return;
    Rng random(options.seed);
    if (!generate(options, random)) {
        m_error = unknownTypeWords();
        m_detail = "unknown handler " + options.handler;
        return;
    }

    FixedPrintOptions printOptions(
        options.sheetCount, options.countPerSheet, answerPlacementOf(options.withAnswers, options.answersOnKey));
    printOptions.setSheetStyle(chosenSheetStyle(options.schoolForm, options.largePrint,
        clampedFieldValue(GradeField, options.grade), clampedFieldValue(ClassField, options.classNumber)));
    // The run is printed once as the desktop prints it, for its record and what each page costs; its
    // pages are drawn again from the record when they are wanted.
    MarkCount target(options.page, m_marks);
    const GlyphTables glyphs; // the page names each glyph by table and index; the browser has the pictures
    SheetPainter painter;
    m_record = printSheets(programTables(), target, glyphs, printOptions, random, painter).record;
    m_keyPages = keyPagesOf(m_record, m_page);
}

std::vector<DrawnPage> WebRun::pages(std::int32_t first, std::int32_t last) const
{
    std::vector<DrawnPage> pages;
    if (!m_error.empty())
        return pages;
    MemoryPages target(m_page, pages);
    const GlyphTables glyphs;
    SheetPainter painter;
    PrintRunHooks hooks;
    hooks.pageBegun = [&target](const RunPage& page) { target.pageBegun(page); };
    drawRunPages(m_record, first, last, target, glyphs, painter, hooks);
    return pages;
}

WebRunFiles webRunFiles(const LocalTime& made, std::span<const std::int32_t> sheets, bool withKey)
{
    const std::string stem = timestampedStem(made);
    // The highest number sets the digits of every name, so that the files sort in sheet order.
    const std::int32_t highest = sheets.empty() ? 0 : *std::max_element(sheets.begin(), sheets.end());
    WebRunFiles files;
    files.zip = runZipName(stem);
    for (const std::int32_t sheet : sheets)
        files.sheets.push_back(sheetFileName(stem, sheet, highest));
    if (withKey)
        files.key = keyFileName(stem);
    return files;
}

} // namespace quorvel
