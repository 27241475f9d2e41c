#pragma once

#include "DatabaseError.h"

namespace db {

// A statement interrupted because its caller asked so: not a failure of the database, so callers
// end quietly instead of reporting it.
class StatementCancelled : public DatabaseError
{
public:
    StatementCancelled() : DatabaseError(QStringLiteral("Consulta cancelada.")) {}
};

} // namespace db
