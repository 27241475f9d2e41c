#pragma once

#include "reportengine/GroupOutline.h"

#include <QTreeWidget>

namespace preview {

// The report's groups as a tree beside the pages (family and its cost objects, or the other way
// round); a click shows the group's header where it starts. Names are never cut: the panel
// scrolls sideways when it is narrower than they are.
class OutlinePanel : public QTreeWidget
{
    Q_OBJECT

public:
    explicit OutlinePanel(QWidget *parent = nullptr);

    void setEntries(const QVector<report::OutlineEntry> &entries);

signals:
    void groupChosen(int absolutePageNo, qreal topMm);
};

} // namespace preview
