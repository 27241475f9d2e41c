#pragma once

#include "ChartData.h"
#include "DisplayPage.h"
#include "TextMeasure.h"

#include <QRectF>
#include <QVector>

namespace report {

// Where a bar of the value chart lies, so a click on it can be told which bar it was.
struct ChartHit
{
    QRectF rectMm;
    int bar = -1; // index into ChartData::bars
};

// Lays the charts of a report out into display items, in millimetres, for any area: the preview's
// panel, a page of paper. Labels get the room they need first and are cut with "…" when there is
// not enough; no two labels ever overlap, and every one stays inside the area.
class ChartLayout
{
public:
    explicit ChartLayout(TextMeasure &measure) : m_measure(measure) {}

    // The value chart above and, when the period spans months, the month chart below.
    void place(const ChartData &data, const QRectF &areaMm, DisplayPage &page, QVector<ChartHit> *hits = nullptr);

    // Horizontal bars, largest first: name, bar, value and share; the cumulative share as a line.
    void placeBars(const ChartData &data, const QRectF &areaMm, DisplayPage &page, QVector<ChartHit> *hits = nullptr);
    // A column per month, the largest groups stacked and the rest on top, with a legend below.
    void placeMonths(const ChartData &data, const QRectF &areaMm, DisplayPage &page);

    // "R$ 1.234,56", "-R$ 7,00".
    static QString currency(double value);
    // "12,3%".
    static QString percent(double share);

private:
    // Adds a one-line text cut to `rect`'s width; nothing when the width holds not even "…".
    void addText(DisplayPage &page, const QRectF &rect, const QString &text, const FontStyle &font,
                 Qt::Alignment alignment);
    qreal lineHeight(const FontStyle &font) const;
    qreal placeTitle(DisplayPage &page, const QRectF &area, const QString &title);

    TextMeasure &m_measure;
};

} // namespace report
