/*
 * Turns the calls of a report walk into the rows of one worksheet. First begin settles the
 * columns, the formats and the top rows; the header, detail, footer and summary calls then each
 * take the next row through startRow, and finish sets what depends on the whole sheet. Rows only
 * move forward, and m_row is the shared position from which the total formulas take their ranges.
 * The first library error stays in m_error: startRow refuses further rows after it and finish
 * reports it. Without a sheet from begin the later calls write nothing.
 */
#include "XlsxSheetWriter.h"

#include "ChangeText.h"

#include "DisplayFormat.h"
#include "SpreadsheetFormat.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The most rows an .xlsx worksheet can hold; row indexes run from 0 to 1048575.
constexpr int maxRows = 1048576;
constexpr lxw_color_t headingFill = 0xD9D9D9;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Spreadsheet column widths count characters of the default font (11 points, where the pages print
// 7 or 8): about 1.6 mm of page for each, and never narrower than the heading.
double columnWidth(const ExportColumn &column)
{
    // A column of 32 mm with the heading "Valor" gets the largest of 6, 32 / 1.6 + 2 = 22 and 5 +
    // 3 = 8, so 22 characters.
    return std::max({6.0, column.widthMm / 1.6 + 2.0, double(column.heading.size()) + 3.0});
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter(lxw_workbook *workbook) : m_workbook(workbook) {}

QString XlsxSheetWriter::sheetName(const QString &title)
{
    QString name;
    // Spreadsheets refuse these characters in a sheet name. Removing them can leave double spaces,
    // which simplified() then merges.
    for (QChar c : title)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            name += c;
    name = name.simplified();
    // The cut goes back to the last space within the 31 characters; a single longer word has none
    // and stays cut at 31. Dashes and spaces left hanging at the end go too, so "Consumo - "
    // becomes "Consumo".
    if (name.size() > 31) {
        name.truncate(31);
        const int space = name.lastIndexOf(u' ');
        if (space > 0)
            name.truncate(space);
        while (name.endsWith(u'-') || name.endsWith(u' '))
            name.chop(1);
    }
    if (name.startsWith(u'\''))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

void XlsxSheetWriter::check(int error)
{
    // Only the first error is kept, since later ones may merely follow from it and would hide the
    // cause.
    if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
        m_error = error;
}

lxw_format *XlsxSheetWriter::format(bool bold, const QString &numberFormat)
{
    // One format per weight and number format, so that a long report does not add a new one for
    // each cell. The formats belong to the workbook and are shared: a property set on a returned
    // format shows in every cell that uses it.
    const QString key = (bold ? u'B' : u'N') + numberFormat;
    if (lxw_format *f = m_formats.value(key))
        return f;
    lxw_format *f = workbook_add_format(m_workbook);
    if (bold)
        format_set_bold(f);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, utf8(numberFormat).constData());
    m_formats.insert(key, f);
    return f;
}

bool XlsxSheetWriter::startRow(int outlineLevel)
{
    if (m_error != LXW_NO_ERROR)
        return false;
    // m_row starts at -1, so the first row taken is 0. With m_row at 1048575 the next index would
    // be 1048576, one past the last, and the row is refused with the error that finish turns into
    // its own message.
    if (m_row + 1 >= maxRows) {
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
        return false;
    }
    ++m_row;
    // With two groups, the outer header has level 0 and gets no outline, the inner header has
    // level 1 and the detail lines level 2. The file format knows at most 7 levels, so deeper ones
    // share the last.
    if (outlineLevel > 0) {
        lxw_row_col_options options{};
        options.level = uint8_t(std::min(outlineLevel, 7));
        check(worksheet_set_row_opt(m_sheet, lxw_row_t(m_row), LXW_DEF_ROW_HEIGHT, nullptr, &options));
    }
    return true;
}

void XlsxSheetWriter::begin(const ReportWalkHead &head)
{
    m_columns = head.columns;
    m_changes.clear();
    // A column with `against` shows a change: its own field names the current value and `against`
    // names the base. Both are looked up among the plain columns, ignoring case, and a change
    // column that lacks either one is left out and gets no formula.
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].against.isEmpty())
            continue;
        Change change{c, -1, -1};
        for (int other = 0; other < m_columns.size(); ++other) {
            if (!m_columns[other].against.isEmpty())
                continue;
            if (m_columns[other].field.compare(m_columns[c].field, Qt::CaseInsensitive) == 0)
                change.now = other;
            else if (m_columns[other].field.compare(m_columns[c].against, Qt::CaseInsensitive) == 0)
                change.before = other;
        }
        if (change.now >= 0 && change.before >= 0)
            m_changes.append(change);
    }
    m_groupCount = head.groupCount;
    // Indexed by group level, so it needs one entry per group before the first groupHeader.
    m_groupFirstRow.fill(0, m_groupCount);
    m_title = utf8(head.title);

    m_sheet = workbook_add_worksheet(m_workbook, utf8(sheetName(head.title)).constData());
    if (!m_sheet) {
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    lxw_doc_properties properties{};
    // The library takes a plain char pointer, so the title comes from a member array rather than
    // from a passing temporary.
    properties.title = m_documentTitle.isEmpty() ? m_title.data() : m_documentTitle.data();
    check(workbook_set_properties(m_workbook, &properties));
    // The outline symbols go below the rows they fold, where the group's footer stands.
    worksheet_outline_settings(m_sheet, LXW_TRUE, LXW_TRUE, LXW_FALSE, LXW_FALSE);

    // Printed like the report: A4, as wide as the page, the column headings on every sheet.
    worksheet_set_paper(m_sheet, 9);
    // One page wide; a height of 0 lets the sheet run to as many pages as it needs.
    worksheet_fit_to_pages(m_sheet, 1, 0);

    // The first column also holds the filter captions ("Valor Unitário Por:"): wide enough for them.
    int captionWidth = 0;
    for (const auto &line : head.captions)
        captionWidth = std::max(captionWidth, int(line.first.size()) + 2);
    for (int c = 0; c < m_columns.size(); ++c) {
        const ExportColumn &column = m_columns[c];
        // Only the first column has to hold the captions; the others keep the width of their own
        // data and heading.
        const double width = std::max(columnWidth(column), c == 0 ? double(captionWidth) : 0.0);
        check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
        // The lists per column are appended to and not cleared, so a writer serves a single begin.
        m_widths.append(width);
        m_longestTexts.append(0);
        // Dates print with a date pattern or, without one, as the short date.
        const bool datePattern = DisplayFormat::isDatePattern(column.format);
        // Each column gets both a date and a number format, because the type of the value in each
        // detail row decides which one applies. A date pattern would be wrong as a number format,
        // so a number in such a column gets the plain one.
        m_dateFormats.append(format(false, SpreadsheetFormat::dateFormat(datePattern ? column.format : QString())));
        m_detailFormats.append(format(false, datePattern ? QString() : SpreadsheetFormat::numberFormat(column.format)));
    }

    lxw_format *title = workbook_add_format(m_workbook);
    format_set_bold(title);
    format_set_font_size(title, 14);
    startRow(0);
    check(worksheet_write_string(m_sheet, lxw_row_t(m_row), 0, m_title.constData(), title));

    for (const auto &[caption, value] : head.captions) {
        startRow(0);
        check(worksheet_write_string(m_sheet, lxw_row_t(m_row), 0, utf8(caption).constData(), format(true, {})));
        if (!value.isEmpty())
            check(worksheet_write_string(m_sheet, lxw_row_t(m_row), 1, utf8(value).constData(), nullptr));
    }
    startRow(0); // a blank line between the captions and the table

    startRow(0);
    m_headingRow = m_row;
    for (int c = 0; c < m_columns.size(); ++c) {
        lxw_format *heading = workbook_add_format(m_workbook);
        format_set_bold(heading);
        format_set_bg_color(heading, headingFill);
        format_set_bottom(heading, LXW_BORDER_THIN);
        if (m_columns[c].alignment & Qt::AlignRight)
            format_set_align(heading, LXW_ALIGN_RIGHT);
        else if (m_columns[c].alignment & Qt::AlignHCenter)
            format_set_align(heading, LXW_ALIGN_CENTER);
        check(worksheet_write_string(m_sheet, lxw_row_t(m_row), lxw_col_t(c),
                                     utf8(m_columns[c].heading).constData(), heading));
    }
    worksheet_freeze_panes(m_sheet, lxw_row_t(m_headingRow + 1), 0);
    check(worksheet_repeat_rows(m_sheet, lxw_row_t(m_headingRow), lxw_row_t(m_headingRow)));
}

void XlsxSheetWriter::groupHeader(int level, const QString &label)
{
    if (!m_sheet || !startRow(level))
        return;
    check(worksheet_write_string(m_sheet, lxw_row_t(m_row), 0, utf8(label).constData(), format(true, {})));
    // The group's content starts right below its header; the footer of the same level uses this
    // row as the start of its range.
    m_groupFirstRow[level] = m_row + 1;
}

void XlsxSheetWriter::detail(const RowSource &rows, int row)
{
    if (!m_sheet || !startRow(m_groupCount))
        return;
    for (int c = 0; c < m_columns.size(); ++c) {
        // A column without a source has no value to read here; the change columns are filled by
        // writeChanges below.
        if (m_columns[c].source < 0)
            continue;
        const db::Variant &v = rows.value(row, m_columns[c].source);
        // A null leaves the cell empty rather than writing a zero or an empty text.
        if (v.isNull())
            continue;
        const auto r = lxw_row_t(m_row);
        const auto col = lxw_col_t(c);
        if (v.type() == db::Variant::Type::Date) {
            const QDateTime t = v.toNaiveDateTime();
            lxw_datetime d{t.date().year(), t.date().month(), t.date().day(),
                           t.time().hour(), t.time().minute(), double(t.time().second())};
            check(worksheet_write_datetime(m_sheet, r, col, &d, m_dateFormats[c]));
        } else if (v.isNumber()) {
            // Codes have no display format: whole, never in the exponent form of a narrow column.
            lxw_format *f = m_columns[c].format.isEmpty() && v.toDouble() == std::trunc(v.toDouble())
                                ? format(false, QStringLiteral("0"))
                                : m_detailFormats[c];
            check(worksheet_write_number(m_sheet, r, col, v.toDouble(), f));
        } else {
            const QString value = v.toString();
            // Measured in characters before the conversion to UTF-8, where an accented letter
            // would count twice; finish widens the column from it.
            m_longestTexts[c] = std::max(m_longestTexts[c], int(value.size()));
            const QByteArray text = utf8(value);
            if (!text.isEmpty())
                check(worksheet_write_string(m_sheet, r, col, text.constData(), nullptr));
        }
    }
    // A missing or non-numeric value counts as 0, as N() makes it in the formula, so the kept
    // result and the formula start from the same numbers.
    writeChanges(false, [&](int c) {
        const db::Variant v = m_columns[c].source < 0 ? db::Variant() : rows.value(row, m_columns[c].source);
        return v.isNumber() ? v.toDouble() : 0.0;
    });
}

void XlsxSheetWriter::writeChanges(bool bold, const std::function<double(int column)> &valueOf)
{
    // A formula of the row's own cells, so that it follows an edited value; "–" where there is no
    // base, as the pages print it.
    for (const Change &change : m_changes) {
        char now[LXW_MAX_CELL_NAME_LENGTH];
        char before[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(now, lxw_row_t(m_row), lxw_col_t(change.now));
        lxw_rowcol_to_cell(before, lxw_row_t(m_row), lxw_col_t(change.before));
        // %1 is the current cell and %2 the base. With 120 against 100 the formula gives (120 -
        // 100) / 100 = 0.2, shown as 20.0%. ABS keeps the sign meaningful for a negative base:
        // from -100 to -50 gives +0.5, a rise. N() turns a text or an empty cell into 0.
        const QString formula = QStringLiteral("=IF(N(%2)=0,\"\u2013\",(N(%1)-N(%2))/ABS(N(%2)))")
                                    .arg(QLatin1String(now), QLatin1String(before));
        lxw_format *f = format(bold, QStringLiteral("0.0%"));
        // Numbers align right by themselves but the dash is a text and would go left. The format
        // is shared, and setting the same alignment again changes nothing.
        format_set_align(f, LXW_ALIGN_RIGHT);
        // The result the pages print is kept beside the formula, for readers that do not recompute.
        const std::optional<double> ratio = ChangeText::ratio(valueOf(change.now), valueOf(change.before));
        const QByteArray text = utf8(formula);
        // The ratio is in percent while the cell's format multiplies by 100, so 20 is kept as 0.2.
        if (ratio)
            check(worksheet_write_formula_num(m_sheet, lxw_row_t(m_row), lxw_col_t(change.column), text.constData(), f,
                                              *ratio / 100.0));
        else
            check(worksheet_write_formula_str(m_sheet, lxw_row_t(m_row), lxw_col_t(change.column), text.constData(), f,
                                              utf8(ChangeText::none()).constData()));
    }
}

void XlsxSheetWriter::writeTotals(const QString &label, const ColumnTotals &totals, int firstRow,
                                  lxw_format *labelFormat)
{
    const auto r = lxw_row_t(m_row);
    // The label stands in the first column only when that column has no total, as both would need
    // the same cell.
    if (totals.isEmpty() || !totals[0])
        check(worksheet_write_string(m_sheet, r, 0, utf8(label).constData(), labelFormat));
    for (int c = 0; c < totals.size() && c < m_columns.size(); ++c) {
        if (!totals[c])
            continue;
        char first[LXW_MAX_CELL_NAME_LENGTH];
        char last[LXW_MAX_CELL_NAME_LENGTH];
        // The range ends on the row above the total. With firstRow 10 and the total in row 15,
        // counted from 0, column C gets C11:C15 in the sheet's own numbering from 1.
        lxw_rowcol_to_cell(first, lxw_row_t(firstRow), lxw_col_t(c));
        lxw_rowcol_to_cell(last, lxw_row_t(std::max(firstRow, m_row - 1)), lxw_col_t(c));
        // Function 9 of SUBTOTAL is the sum.
        const QByteArray formula = QStringLiteral("=SUBTOTAL(9,%1:%2)").arg(QLatin1String(first), QLatin1String(last)).toLatin1();
        lxw_format *f = format(true, SpreadsheetFormat::numberFormat(m_columns[c].format));
        check(worksheet_write_formula_num(m_sheet, r, lxw_col_t(c), formula.constData(), f, *totals[c]));
    }
    writeChanges(true, [&](int c) { return c < totals.size() && totals[c] ? *totals[c] : 0.0; });
}

void XlsxSheetWriter::groupFooter(int level, const QString &label, const ColumnTotals &totals)
{
    // A footer that totals nothing prints nothing on the pages either.
    if (std::none_of(totals.begin(), totals.end(), [](const std::optional<double> &t) { return t.has_value(); }))
        return;
    if (!m_sheet || !startRow(level))
        return;
    // The range covers the whole group, footers of inner groups included, which SUBTOTAL does not
    // count again.
    writeTotals(label, totals, m_groupFirstRow[level], format(true, {}));
}

void XlsxSheetWriter::summary(const QString &label, const ColumnTotals &totals)
{
    if (!m_sheet || !startRow(0))
        return;
    // The grand total sums from the first row below the headings, whatever groups lie between.
    writeTotals(label, totals, m_headingRow + 1, format(true, {}));
}

bool XlsxSheetWriter::finish(QString *errorMessage)
{
    // A text column as wide as its longest text (up to a limit), so that neither screen nor paper
    // cuts a user's login or an account's name where the next cell starts.
    constexpr double widestText = 60;
    for (int c = 0; m_sheet && m_error == LXW_NO_ERROR && c < m_longestTexts.size(); ++c) {
        // A longest text of 40 characters asks for 40 * 1.1 + 2 = 46, and one of 80 would ask for
        // 90 but stops at 60. Columns are only widened, so the width set in begin remains the
        // minimum.
        const double needed = std::min(widestText, m_longestTexts[c] * 1.1 + 2);
        if (needed > m_widths[c])
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), needed, nullptr));
    }
    // The filter runs from the heading row to the last row written; with no rows below the
    // headings it covers the headings alone.
    if (m_sheet && m_error == LXW_NO_ERROR && !m_columns.isEmpty())
        check(worksheet_autofilter(m_sheet, lxw_row_t(m_headingRow), 0, lxw_row_t(std::max(m_row, m_headingRow)),
                                   lxw_col_t(m_columns.size() - 1)));
    if (m_error == LXW_NO_ERROR)
        return true;
    if (errorMessage) {
        *errorMessage = m_error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE
                            ? QStringLiteral("O relatório tem mais linhas do que cabem numa planilha (%L1).").arg(maxRows)
                            : QStringLiteral("Não foi possível montar a planilha do relatório.");
    }
    return false;
}

} // namespace report
