#pragma once

#include "reportengine/GroupOutline.h"

#include <QTreeWidget>

namespace preview {

// The report's groups as a tree beside the pages (family and its cost objects, or the other way
// round); a click shows the page where that group starts.
class OutlinePanel : public QTreeWidget
{
    Q_OBJECT

public:
    explicit OutlinePanel(QWidget *parent = nullptr);

    void setEntries(const QVector<report::OutlineEntry> &entries);

signals:
    void pageChosen(int absolutePageNo);
};

} // namespace preview
