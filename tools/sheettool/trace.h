// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printtarget.h"
#include "recordingsurface.h"
#include "sheetpainter.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The trace of --run and --history-run: every page of a run as the operations drawn on it, one a line,
// after a line "page P sheet K" or "page P key", and on a key page "block K" before the operations of
// sheet K's block. The web page's tests hold its pages against it, byte for byte.
namespace sheettool {

// Draws as the program does, and notes of the page drawn last whether it is a key page and after how
// many of its operations each block begins. Every page is handed over right after it is drawn.
class TracingPainter final : public quorvel::SheetPainter {
public:
    bool keyPage = false;
    std::vector<std::pair<std::size_t, std::int32_t>> blocks; // operations before the block, its sheet

    void drawHeader(const quorvel::DrawContext& ctx) override;
    void drawSchoolHeader(const quorvel::DrawContext& ctx, const quorvel::SchoolHeader& header) override;
    void drawSheetNumber(const quorvel::DrawContext& ctx, std::int32_t sheet) override;
    void drawProblem(
        const quorvel::DrawContext& ctx, std::int32_t k, std::int32_t r, const quorvel::Problem& row) override;
    void drawAnswer(
        const quorvel::DrawContext& ctx, std::int32_t k, std::int32_t r, const quorvel::Problem& row) override;
    void drawKeyTitle(const quorvel::DrawContext& ctx, const quorvel::KeyLayout& key) override;
    void drawKeyBlock(const quorvel::DrawContext& ctx, const quorvel::KeyLayout& key, std::int32_t sheet,
        std::span<const quorvel::Problem> rows) override;

private:
    void startPage(bool key);
    template <typename Draw> void counted(const quorvel::DrawContext& ctx, Draw draw);
    std::size_t m_drawn = 0;
};

// Writes every page handed over, on stdout, as the trace describes.
class TraceTarget final : public quorvel::PrintTarget {
public:
    TraceTarget(quorvel::PageSize page, const TracingPainter& painter);
    quorvel::PageSize pageSize() override { return m_page; }
    quorvel::JobStatus beginJob(const quorvel::PrintJob& job) override;
    quorvel::DrawingSurface& surface() override { return m_surface; }
    quorvel::JobStatus endJob() override;

private:
    quorvel::PageSize m_page;
    const TracingPainter& m_painter;
    quorvel::PrintJob m_job;
    quorvel::RecordingSurface m_surface;
};

} // namespace sheettool
