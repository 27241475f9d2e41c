#pragma once

#include <QString>

namespace lookup {

// The text rewrite behind a column-title sort of a query the caller wrote itself (no markers): the
// text is cut at its first "where" and first "order by" (found in the lower-cased text, also inside
// longer words), the filter is kept, and an ORDER BY on the clicked column is appended, descending
// when the text was already ordered ascending by it, so that successive clicks alternate.
class ColumnSortText
{
public:
    // `oldText` is the query's whole text with a line break after every entry.
    static QString sorted(const QString &oldText, const QString &fieldName);
};

} // namespace lookup
