#pragma once

#include <QByteArray>

namespace db::pg {

// Whether a typed text bound where the server expects a value of the built-in type `typeOid` reads
// as one: a number for the integer, numeric and floating types (within the type's range), an ISO
// date ("2024-01-31", optionally with the time) for the date and timestamp types, anything for the
// other types. The other servers compare such a text with the column and find nothing, where
// PostgreSQL refuses the statement; the driver binds NULL instead, which matches nothing either.
bool readableAs(unsigned typeOid, const QByteArray &text);

} // namespace db::pg
