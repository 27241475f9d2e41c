/*
 * Adds one worksheet with a table of values per bar and a bar chart of it and, when the data spans
 * months, a table by month with a stacked column chart. The tables are written first and the
 * charts take their points from those cells by reference, so the rows and columns used for writing
 * must match those given to the ranges. Tables fill the left columns and charts stand to their
 * right. Positions count from 0 throughout and become A1 references only when a formula or range
 * is built.
 */
#include "XlsxChartSheet.h"

#include "ChartPalette.h"

#include <algorithm>
#include <xlsxwriter.h>

namespace report {

namespace {

// Cells as a formula's A1 reference, absolute: "$B$4".
QByteArray cell(int row, int column, bool absolute = true)
{
    // The column is a single letter, so it must lie between 0 and 25. Row 3, column 1 gives $B$4,
    // or B4 when not absolute.
    const QByteArray letter(1, char('A' + column));
    const QByteArray dollar = absolute ? "$" : "";
    return dollar + letter + dollar + QByteArray::number(row + 1);
}

QByteArray range(int firstRow, int lastRow, int column)
{
    return "='" + XlsxChartSheet::sheetName().toUtf8() + "'!" + cell(firstRow, column) + ":" + cell(lastRow, column);
}

// QRgb carries alpha in its top byte; the mask leaves the 0xRRGGBB value the library takes.
lxw_color_t rgb(const QColor &c) { return lxw_color_t(c.rgb() & 0xFFFFFF); }

uint8_t patternOf(Hatch hatch)
{
    switch (hatch) {
    case Hatch::Forward: return LXW_CHART_PATTERN_WIDE_UPWARD_DIAGONAL;
    case Hatch::Backward: return LXW_CHART_PATTERN_WIDE_DOWNWARD_DIAGONAL;
    case Hatch::Horizontal: return LXW_CHART_PATTERN_NARROW_HORIZONTAL;
    case Hatch::Vertical: return LXW_CHART_PATTERN_NARROW_VERTICAL;
    case Hatch::Cross: return LXW_CHART_PATTERN_SMALL_GRID;
    case Hatch::None: break;
    }
    return LXW_CHART_PATTERN_NONE;
}

void paint(lxw_chart_series *series, const ChartPalette::Swatch &swatch)
{
    // A plain swatch becomes a solid fill. A hatched one needs a pattern, where the swatch's
    // colour is the ground and the dark grey draws the lines.
    if (swatch.hatch == Hatch::None) {
        lxw_chart_fill fill{};
        fill.color = rgb(swatch.fill);
        chart_series_set_fill(series, &fill);
    } else {
        lxw_chart_pattern pattern{};
        pattern.type = patternOf(swatch.hatch);
        pattern.fg_color = 0x404040;
        pattern.bg_color = rgb(swatch.fill);
        chart_series_set_pattern(series, &pattern);
    }
    lxw_chart_line border{};
    border.color = 0x404040;
    border.width = 0.5;
    chart_series_set_line(series, &border);
}

} // namespace

bool XlsxChartSheet::add(lxw_workbook *workbook, const ChartData &data, QString *errorMessage)
{
    const QByteArray name = sheetName().toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.constData());
    // The sheet is added before the data is looked at, so empty data leaves a blank sheet and
    // still counts as success. Only a sheet that could not be added returns false, with a message
    // if the caller gave a place for it.
    if (!sheet || data.isEmpty()) {
        if (!sheet && errorMessage)
            *errorMessage = QStringLiteral("Não foi possível criar a folha %1.").arg(sheetName());
        return sheet != nullptr;
    }
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format *money = workbook_add_format(workbook);
    format_set_num_format(money, "\"R$\" #,##0.00;-\"R$\" #,##0.00");
    lxw_format *share = workbook_add_format(workbook);
    format_set_num_format(share, "0.0%");
    // Printed on one A4 page across: tables and charts side by side.
    worksheet_set_paper(sheet, 9);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    worksheet_set_column(sheet, 0, 0, 45, nullptr);
    // Beside another period the value table has a column of its values too.
    const bool beside = std::any_of(data.bars.cbegin(), data.bars.cend(), [](const ChartBar &b) { return b.earlier.has_value(); });
    // The wider table decides: six month series fill columns 1 to 6, which leaves 7 free and puts
    // the charts at 8.
    const int lastTableColumn = std::max<int>(beside ? 4 : 3, data.monthSeries.size());
    worksheet_set_column(sheet, 1, lastTableColumn, 16, nullptr);
    // The charts stand right of both tables, one column clear of them.
    const int chartColumn = lastTableColumn + 2;

    // The value table: a row per bar, the shares computed from the values beside them.
    const QByteArray title = QStringLiteral("Valor por %1").arg(data.subject).toUtf8();
    worksheet_write_string(sheet, 0, 0, title.constData(), bold);
    const int header = barsRow - 1;
    const QByteArray subject = data.subject.toUtf8();
    worksheet_write_string(sheet, header, 0, subject.constData(), bold);
    worksheet_write_string(sheet, header, 1, "Valor", bold);
    worksheet_write_string(sheet, header, 2, "Participação", bold);
    worksheet_write_string(sheet, header, 3, "Participação acumulada", bold);
    if (beside)
        worksheet_write_string(sheet, header, 4, "Valor Anterior", bold);
    const int firstBar = barsRow;
    const int lastBar = barsRow + int(data.bars.size()) - 1;
    const QByteArray total = "SUM(" + cell(firstBar, 1) + ":" + cell(lastBar, 1) + ")";
    for (int i = 0; i < data.bars.size(); ++i) {
        const ChartBar &bar = data.bars[i];
        const int row = barsRow + i;
        const QByteArray label = bar.label.toUtf8();
        worksheet_write_string(sheet, row, 0, label.constData(), nullptr);
        worksheet_write_number(sheet, row, 1, bar.value, money);
        // A total of 0 gives a share of 0 instead of a division error. The library does not
        // calculate formulas, so the share already known is stored as the result for readers that
        // do not recalculate.
        const QByteArray own = "=IF(" + total + "=0,0," + cell(row, 1, false) + "/" + total + ")";
        worksheet_write_formula_num(sheet, row, 2, own.constData(), share, bar.share);
        // The sum starts fixed at the first bar and ends at this row: if the bars began on sheet
        // row 4, the third would sum $B$4:B6.
        const QByteArray cumulative = "=IF(" + total + "=0,0,SUM(" + cell(firstBar, 1) + ":" + cell(row, 1, false)
                                      + ")/" + total + ")";
        worksheet_write_formula_num(sheet, row, 3, cumulative.constData(), share, bar.cumulativeShare);
        // A bar without an earlier value is written as 0, so the second series has a number in
        // each row of its range.
        if (beside)
            worksheet_write_number(sheet, row, 4, bar.earlier.value_or(0.0), money);
    }

    lxw_chart *bars = workbook_add_chart(workbook, LXW_CHART_BAR);
    chart_title_set_name(bars, title.constData());
    lxw_chart_series *values = chart_add_series(bars, range(firstBar, lastBar, 0).constData(),
                                                range(firstBar, lastBar, 1).constData());
    chart_series_set_name(values, "Valor");
    paint(values, ChartPalette::bar());
    if (beside) {
        lxw_chart_series *earlier = chart_add_series(bars, range(firstBar, lastBar, 0).constData(),
                                                     range(firstBar, lastBar, 4).constData());
        chart_series_set_name(earlier, "Valor Anterior");
        const ChartPalette::Swatch swatch = ChartPalette::bar();
        // The same hatch on a paler fill shows the two series as a pair.
        paint(earlier, {swatch.fill.lighter(160), swatch.hatch});
    }
    // A bar chart's axes are swapped: y is the categories (reversed: largest first, at the top, as in
    // the table), x the values, growing to the right.
    chart_axis_set_reverse(bars->y_axis);
    chart_axis_set_crossing_max(bars->y_axis); // the value axis stays below the bars
    chart_axis_set_num_format(bars->x_axis, "#,##0");
    chart_legend_set_position(bars, beside ? LXW_CHART_LEGEND_BOTTOM : LXW_CHART_LEGEND_NONE);
    lxw_chart_options place{};
    place.x_scale = 1.6;
    place.y_scale = 1.4;
    // At the library's default sizes the chart is 288 x 1.4, about 403 pixels high, or some 20
    // rows of 20 pixels. Starting at row 1 it ends near row 21, clear of the month chart at row
    // 23.
    worksheet_insert_chart_opt(sheet, 1, chartColumn, bars, &place);

    if (!data.spansMonths())
        return true;

    // The month table: a row per month, a column per stack layer.
    const int monthHeader = monthsRow(data) - 1;
    worksheet_write_string(sheet, monthHeader - 1, 0, "Valor por mês", bold);
    worksheet_write_string(sheet, monthHeader, 0, "Mês", bold);
    for (int s = 0; s < data.monthSeries.size(); ++s) {
        const QByteArray label = data.monthSeries[s].label.toUtf8();
        worksheet_write_string(sheet, monthHeader, 1 + s, label.constData(), bold);
    }
    const int firstMonth = monthsRow(data);
    const int lastMonth = firstMonth + int(data.months.size()) - 1;
    for (int m = 0; m < data.months.size(); ++m) {
        const QByteArray month = data.months[m].toString(QStringLiteral("MM/yyyy")).toUtf8();
        worksheet_write_string(sheet, firstMonth + m, 0, month.constData(), nullptr);
        // Each series must hold a value for every month, in the order of the months.
        for (int s = 0; s < data.monthSeries.size(); ++s)
            worksheet_write_number(sheet, firstMonth + m, 1 + s, data.monthSeries[s].values[m], money);
    }
    lxw_chart *months = workbook_add_chart(workbook, LXW_CHART_COLUMN_STACKED);
    chart_title_set_name(months, "Valor por mês");
    for (int s = 0; s < data.monthSeries.size(); ++s) {
        const ChartMonthSeries &series = data.monthSeries[s];
        lxw_chart_series *layer = chart_add_series(months, range(firstMonth, lastMonth, 0).constData(),
                                                   range(firstMonth, lastMonth, 1 + s).constData());
        // The layer is named by a reference to its column label, so the legend shows that cell's
        // text.
        const QByteArray nameRef = "='" + name + "'!" + cell(monthHeader, 1 + s);
        chart_series_set_name(layer, nameRef.constData());
        // The swatch follows the layer's position, not its group number; a negative group takes
        // the separate rest swatch.
        paint(layer, series.group >= 0 ? ChartPalette::series(s) : ChartPalette::rest());
    }
    chart_axis_set_num_format(months->y_axis, "#,##0");
    chart_legend_set_position(months, LXW_CHART_LEGEND_BOTTOM);
    worksheet_insert_chart_opt(sheet, 23, chartColumn, months, &place);
    return true;
}

} // namespace report
