#pragma once

#include <QString>

namespace lookup {

// The case options of a search: the typed word and the column are both turned to upper case, both
// to lower case, or compared as they are.
enum class SearchCase { Maiusculas, Minusculas, Identico };

// Every letter changes case, accented ones included ("válvula" -> "VÁLVULA"): the server's Upper
// and Lower do the same to the column, so a Portuguese word finds its other-case form.
QString caseValue(const QString &typed, SearchCase option);

// The column named in double quotation marks (inner ones doubled), inside Upper( ) or Lower( ).
QString columnExpression(const QString &fieldName, SearchCase option);

// A result column's name as an SQL identifier: in double quotation marks, inner ones doubled.
QString quotedName(const QString &fieldName);

} // namespace lookup
