#pragma once

#include "reportengine/PageSource.h"

#include <QString>

namespace db {
class Variant;
}

namespace report {

class RowSource;

// Writes a report's rows as the layout reads them to a CSV file: UTF-8, ";" between fields, a header
// of the column names in query order, decimal comma without thousands separators, dates as
// "dd/mm/aaaa hh:mm:ss", NULL as an empty field. A text holding ";", a quote or a line break is
// quoted, its quotes doubled. The file appears whole or not at all.
class ReportCsvWriter
{
public:
    // Throws std::runtime_error naming the file when it cannot be written. `progress` hears the
    // rows written so far, every few hundred rows; when it says stop, nothing is written and the
    // call returns false.
    static bool write(const RowSource &rows, const QString &fileName, const PageProgress &progress = {});
    static QString field(const db::Variant &value);
};

} // namespace report
