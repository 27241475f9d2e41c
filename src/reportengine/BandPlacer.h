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
// the accumulator, slots and pictures from the report context, and formats them. Numbers are fitted
// to show whole (NumberFit).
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
    // Texts as they are, not cut to their box or the page with "…": for what is not a page (the
    // workbook's cells).
    void setWholeTexts(bool whole) { m_wholeTexts = whole; }

private:
    QString fieldText(const LayoutItem &item, int row);
    QString changeText(const LayoutItem &item, BandRef ref, int row, int totalsLevel);
    QStringList wrappedLines(const LayoutItem &item, int row);
    int columnOf(const LayoutItem &item);
    // Free millimetres left and right of an item's box, up to the nearest item beside it on the
    // same line of its band or the printable width.
    QPair<qreal, qreal> roomBeside(const LayoutBand &band, const LayoutItem &item);

    const Layout &m_layout;
    const RowSource &m_rows;
    const ReportContext &m_context;
    const TotalAccumulator &m_totals;
    QLocale m_locale;
    TextMeasure m_measure;
    QHash<const LayoutItem *, int> m_columns;
    QHash<const LayoutItem *, int> m_againstColumns;
    QHash<const LayoutItem *, QPair<qreal, qreal>> m_room;
    bool m_wholeTexts = false;
};

} // namespace report
