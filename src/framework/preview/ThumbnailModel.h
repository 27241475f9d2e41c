#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSize>

namespace report { class PageSource; }

namespace preview {

// The pages of a report as small images for the thumbnail strip. An image is drawn from the page
// display list only when a view asks for it, which a list view does only for the items in sight,
// and a bounded number of them is kept.
class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kCachedPages = 60;

    explicit ThumbnailModel(QObject *parent = nullptr);

    // Pages of `source` as it is now (generated or not); call again after generating.
    void setSource(report::PageSource *source);
    void setImageWidth(int width);
    QSize imageSize() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    int pagesDrawn() const { return m_pagesDrawn; } // images drawn so far (the strip's laziness shows here)

private:
    QPixmap draw(int pageIndex) const;

    report::PageSource *m_source = nullptr;
    int m_pageCount = 0;
    int m_width = 110;
    mutable QCache<int, QPixmap> m_images{kCachedPages};
    mutable int m_pagesDrawn = 0;
};

} // namespace preview
