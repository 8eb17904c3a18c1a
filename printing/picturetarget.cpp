// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturetarget.h"

#include "qtsurface.h"

#include <QPainter>

#include <utility>

namespace quorvel {

// The page size is fixed here, so each job of the run gets a picture of the same dimensions.
PictureTarget::PictureTarget(PageSize page, PageDone pageDone)
    : m_page(page)
    , m_pageDone(std::move(pageDone))
{
}

// Defaulted here because deleting through unique_ptr needs QPainter and QtSurface as complete
// types.
PictureTarget::~PictureTarget() = default;

JobStatus PictureTarget::beginJob(const PrintJob& job)
{
    m_job = job;
    m_image = QImage(m_page.width, m_page.height, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_surface = std::make_unique<QtSurface>(*m_painter);
    return JobStatus::success();
}

DrawingSurface& PictureTarget::surface() { return *m_surface; }

JobStatus PictureTarget::endJob()
{
    // The surface goes before the painter it draws with, and the painter ends before its image is
    // moved out.
    m_surface.reset();
    m_painter.reset();
    return m_pageDone(m_job, std::exchange(m_image, QImage()));
}

} // namespace quorvel
