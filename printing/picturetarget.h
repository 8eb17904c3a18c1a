// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printtarget.h"

#include <QImage>

#include <functional>
#include <memory>

class QPainter;

namespace quorvel {

class QtSurface;

// Every page of a run drawn into a picture of the page's size on white, smoothed as on paper: to look at
// pages, or to hold a reprint against the first print pixel for pixel.
class PictureTarget final : public PrintTarget {
public:
    // Given each page as it is finished, with its job; its answer is the job's.
    using PageDone = std::function<JobStatus(const PrintJob& job, QImage page)>;

    PictureTarget(PageSize page, PageDone pageDone);
    ~PictureTarget() override;
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

    PageSize pageSize() override { return m_page; }
    JobStatus beginJob(const PrintJob& job) override;
    DrawingSurface& surface() override;
    JobStatus endJob() override;

private:
    PageSize m_page;
    PageDone m_pageDone;
    PrintJob m_job;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtSurface> m_surface;
};

} // namespace quorvel
