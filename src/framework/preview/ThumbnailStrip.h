#pragma once

#include <QListView>

namespace report { class PageSource; }

namespace preview {

class ThumbnailModel;

// A column of small page images beside the preview; a click shows that page.
class ThumbnailStrip : public QListView
{
    Q_OBJECT

public:
    explicit ThumbnailStrip(QWidget *parent = nullptr);

    void setSource(report::PageSource *source);
    // Marks the page on screen (from 1) and scrolls it into sight.
    void setCurrentPage(int absolutePageNo);
    ThumbnailModel *thumbnails() const { return m_model; }

signals:
    void pageChosen(int absolutePageNo);

private:
    ThumbnailModel *m_model;
};

} // namespace preview
