#pragma once

#include "BandRef.h"
#include "DisplayPage.h"
#include "Layout.h"
#include "ReportContext.h"
#include "RowSource.h"
#include "TextMeasure.h"
#include "TotalAccumulator.h"

#include <QHash>
#include <QLocale>

namespace report {

// Turns the items of one band into display items on a page: resolves fields from a row, totals from
// the accumulator, slots and pictures from the report context, and formats them.
class BandPlacer
{
public:
    BandPlacer(const Layout &layout, const RowSource &rows, const ReportContext &context,
               const TotalAccumulator &totals);

    // Places `band` with its top at `topMm` (from the page edge). `row` is the current row, -1 when
    // there is none (an empty report); totals come from `totalsLevel`.
    void place(const LayoutBand &band, BandRef ref, qreal topMm, int row, int totalsLevel, DisplayPage &page);
    // The band's height for the row: its design height, or more when a word-wrapped field needs it.
    qreal height(const LayoutBand &band, int row);

private:
    QString fieldText(const LayoutItem &item, int row);
    QStringList wrappedLines(const LayoutItem &item, int row);
    int columnOf(const LayoutItem &item);

    const Layout &m_layout;
    const RowSource &m_rows;
    const ReportContext &m_context;
    const TotalAccumulator &m_totals;
    QLocale m_locale;
    QHash<const LayoutItem *, int> m_columns;
    TextMeasure m_measure;
};

} // namespace report
