/*
 * Turns a QTableView into a list where the current row is the user's choice. setGridModel ties the
 * grid to the model's resets, so a rerun lands on the first row. Title clicks are merely passed on
 * as a signal; sorting is left to the listener.
 */
#include "lookup/LookupGrid.h"

#include "lookup/LookupGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
// The selected row's colours of the library's grids.
const QColor SelectedBackground(10, 36, 106);
} // namespace

LookupGrid::LookupGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setSortingEnabled(false); // the database orders the rows

    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, SelectedBackground);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    // Keeps the selected row in the same colours while another window is active.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, SelectedBackground);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(colours);

    // Every row the same height: the view then never measures rows it does not show.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView *titles = horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(true);
    connect(titles, &QHeaderView::sectionClicked, this, &LookupGrid::titleClicked);
}

// The cast is unchecked, so the model must be set through setGridModel and not plain setModel.
LookupGridModel *LookupGrid::gridModel() const
{
    return static_cast<LookupGridModel *>(model());
}

void LookupGrid::setGridModel(LookupGridModel *model)
{
    setModel(model);
    // Connected after setModel, so the view's own reset, which drops the current index, runs first
    // and does not undo the move.
    connect(model, &QAbstractItemModel::modelReset, this, &LookupGrid::goToFirstRow);
}

int LookupGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row out of range leaves the current one as it is. The first visible column is taken: with
// column 0 hidden, the index is in column 1.
void LookupGrid::setCurrentRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    int column = 0;
    while (column < model()->columnCount() - 1 && isColumnHidden(column))
        ++column;
    setCurrentIndex(model()->index(row, column));
}

void LookupGrid::goToFirstRow()
{
    setCurrentRow(0);
}

void LookupGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Qt emits doubleClicked only for a real cell, so the empty list is reported by hand;
    // receivers must accept an invalid index.
    if (event->button() == Qt::LeftButton && model() && model()->rowCount() == 0)
        emit doubleClicked(QModelIndex());
}
