#include "OutlinePanel.h"

#include <QHeaderView>

namespace preview {

namespace {
constexpr int pageRole = Qt::UserRole;
constexpr int topRole = Qt::UserRole + 1;
}

OutlinePanel::OutlinePanel(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("Outline"));
    setHeaderLabel(QStringLiteral("Estrutura do relatório"));
    setFocusPolicy(Qt::NoFocus);
    setUniformRowHeights(true);
    setMinimumWidth(120);
    // A name longer than the panel ends in "…" (its tooltip has it whole) rather than running
    // silently out of sight past the edge.
    header()->setStretchLastSection(true);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        emit groupChosen(item->data(0, pageRole).toInt() + 1, item->data(0, topRole).toReal());
    });
}

void OutlinePanel::setEntries(const QVector<report::OutlineEntry> &entries)
{
    clear();
    // The last item seen at each level: an entry belongs to the nearest one of a lower level.
    QVector<QTreeWidgetItem *> open;
    for (const report::OutlineEntry &e : entries) {
        while (open.size() > e.level)
            open.removeLast();
        auto *item = open.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(open.last());
        item->setText(0, e.label);
        item->setToolTip(0, QStringLiteral("%1 (página %2)").arg(e.label).arg(e.page + 1));
        item->setData(0, pageRole, e.page);
        item->setData(0, topRole, e.topMm);
        while (open.size() < e.level)
            open.append(item); // a level without its own header: hang the rest here
        open.append(item);
    }
}

} // namespace preview
