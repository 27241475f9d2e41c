#pragma once

#include <QString>

namespace report {

// The layouts' display formats as spreadsheet cell formats, which spreadsheets store the same way
// in every language (',' groups thousands, '.' marks decimals) and show with the reader's separators.
class SpreadsheetFormat
{
public:
    // "#,0.00;-#,0.00" -> "#,##0.00;-#,##0.00"; an empty pattern gives an empty format (General).
    static QString numberFormat(const QString &pattern);
    // "dd/mm/yyyy hh:nn" -> "dd/mm/yyyy hh:mm"; an empty pattern gives the short date.
    static QString dateFormat(const QString &pattern);
};

} // namespace report
