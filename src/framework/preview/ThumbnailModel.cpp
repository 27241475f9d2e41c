/*
 * Serves one row per page, drawing a page's picture the first time the view asks for it and
 * keeping it in a cache keyed by row number. The page count is a snapshot taken in setSource, and
 * the source is borrowed, not owned. As the key holds neither source nor width, a change of either
 * empties the cache inside a model reset.
 */
#include "ThumbnailModel.h"

#include "reportengine/PageSource.h"

#include <QLocale>
#include <QPainter>

namespace preview {

ThumbnailModel::ThumbnailModel(QObject *parent) : QAbstractListModel(parent) {}

void ThumbnailModel::setSource(report::PageSource *source)
{
    beginResetModel();
    m_source = source;
    m_pageCount = source && (source->isGenerated() || source->isStopped()) ? source->pageCount() : 0;
    m_images.clear();
    endResetModel();
}

void ThumbnailModel::setImageWidth(int width)
{
    beginResetModel();
    m_width = width;
    m_images.clear();
    endResetModel();
}

QSize ThumbnailModel::imageSize() const
{
    const QSizeF mm = m_source && m_pageCount > 0 ? m_source->pageSizeMm(0) : QSizeF(210, 297);
    // At width 110 an A4 page gives 110 * 297 / 210 = 155.6, so 110 x 156. Page 0 sets the shape
    // for all rows.
    return QSize(m_width, qRound(m_width * mm.height() / mm.width()));
}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_pageCount;
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pageCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QLocale().toString(index.row() + 1);
    case Qt::ToolTipRole:
        return QStringLiteral("Página %1").arg(QLocale().toString(index.row() + 1));
    case Qt::DecorationRole: {
        if (QPixmap *cached = m_images.object(index.row()))
            return *cached;
        const QPixmap image = draw(index.row());
        // The cache owns this copy and may delete it when later pages push it out, so callers get
        // a pixmap by value.
        m_images.insert(index.row(), new QPixmap(image));
        return image;
    }
    case Qt::SizeHintRole:
        return imageSize() + QSize(12, 24);
    default:
        return {};
    }
}

QPixmap ThumbnailModel::draw(int pageIndex) const
{
    ++m_pagesDrawn;
    QPixmap image(imageSize());
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    try {
        m_source->paintPage(pageIndex, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    } catch (...) {
        // Drawing runs inside the view's painting, where nothing may throw; the large page
        // reports the same failure when it is shown.
    }
    painter.setPen(Qt::gray);
    // drawRect reaches one pixel past the given width and height, hence the 1 taken off each.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace preview
