/*
 * Draws a strip with one text in a cell lined up under one column of a grid. The column's place is
 * worked out afresh at each paint rather than stored, so header and scroll bar signals need only
 * ask for a repaint. The grid must still exist whenever the strip paints.
 */
#include "GridFooter.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

const QColor FaceTop(227, 239, 255);
const QColor FaceBottom(196, 218, 250);
const QColor Line(158, 182, 206);

} // namespace

GridFooter::GridFooter(QTableView *grid, int column, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_column(column)
{
    setObjectName(QStringLiteral("GridFooter"));
    QHeaderView *header = grid->horizontalHeader();
    // Changing any section can shift this column, so the signals' arguments are ignored;
    // qOverload<>() picks the update() that takes none.
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setText(const QString &text)
{
    m_text = text;
    update();
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 10};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient face(0, 0, 0, height());
    face.setColorAt(0, FaceTop);
    face.setColorAt(1, FaceBottom);
    p.fillRect(rect(), face);
    p.setPen(Line);
    p.drawLine(0, 0, width(), 0);

    // The grid's viewport starts after its frame; the header's positions are relative to it.
    const QHeaderView *header = m_grid->horizontalHeader();
    // Goes through global coordinates, so neither widget has to be the other's parent.
    const int origin = mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const QRect cell(origin + header->sectionViewportPosition(m_column) + 2, 3, header->sectionSize(m_column) - 4,
                     height() - 6);
    p.setPen(Line);
    p.setBrush(QColor(245, 249, 255));
    // drawRect with a 1 px pen reaches one pixel beyond the given size, hence the reduction.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
