/*
 * Sets up a single scrolling column over its own ThumbnailModel and translates between the model's
 * rows (from 0) and page numbers (from 1) in both directions.
 */
#include "ThumbnailStrip.h"

#include "ThumbnailModel.h"

#include <QScrollBar>

namespace preview {

ThumbnailStrip::ThumbnailStrip(QWidget *parent) : QListView(parent), m_model(new ThumbnailModel(this))
{
    setObjectName(QStringLiteral("Thumbnails"));
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Every item the same size: the view lays out a thousand pages without asking for any image.
    setUniformItemSizes(true);
    setIconSize(m_model->imageSize());
    setSpacing(4);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(m_model->imageSize().width() + 24 + verticalScrollBar()->sizeHint().width());
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit pageChosen(index.row() + 1); });
}

void ThumbnailStrip::setSource(report::PageSource *source)
{
    m_model->setSource(source);
    // The new report's pages may have another shape; the image width stays, so the strip's fixed
    // width still holds.
    setIconSize(m_model->imageSize());
}

void ThumbnailStrip::setCurrentPage(int absolutePageNo)
{
    const QModelIndex index = m_model->index(absolutePageNo - 1, 0);
    // Page 0 or one past the last gives an invalid index and leaves the mark where it was.
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace preview
