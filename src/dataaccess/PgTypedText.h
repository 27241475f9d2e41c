#pragma once

#include <QByteArray>

namespace db::pg {

// Whether a typed text bound where the server expects a value of the built-in type `typeOid` reads
// as one: a number for the integer, numeric and floating types (within the type's range), an ISO
// date ("2024-01-31", optionally with the time) for the date and timestamp types, anything for the
// other types. The other servers compare such a text with the column and find nothing, where
// PostgreSQL refuses the statement; the driver binds NULL instead, which matches nothing either.
bool readableAs(unsigned typeOid, const QByteArray &text);

// The text as the server takes it for an integer type: a number with a whole value in another
// notation ("11.0", "1.1e1") becomes its digits, as the host's server compares it with a whole
// number; any other text comes back unchanged.
QByteArray integerNotation(unsigned typeOid, const QByteArray &text);

} // namespace db::pg
