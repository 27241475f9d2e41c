#pragma once

#include "reportengine/GroupOutline.h"

#include <QTreeWidget>

namespace preview {

// The report's groups as a tree beside the pages (family and its cost objects, or the other way
// round); a click shows the group's header at the top of the view. A name wider than the panel
// ends in "…", and its tooltip gives it whole.
class OutlinePanel : public QTreeWidget
{
    Q_OBJECT

public:
    explicit OutlinePanel(QWidget *parent = nullptr);

    void setEntries(const QVector<report::OutlineEntry> &entries);
    // How wide the panel would be to show its top-level names whole.
    int namesWidth() const { return sizeHintForColumn(0) + 2 * frameWidth() + 4; }

signals:
    void groupChosen(int absolutePageNo, qreal topMm);
};

} // namespace preview
