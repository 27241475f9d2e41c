#pragma once

#include "DatabaseError.h"

namespace db {

// A statement interrupted because its caller asked so: not a failure of the database, so callers
// end quietly instead of reporting it. `unanswered` when the server never confirmed the cancel
// (frozen, or out of reach): control came back anyway, and the connection may still be busy with
// the statement until the server answers.
class StatementCancelled : public DatabaseError
{
public:
    explicit StatementCancelled(bool unanswered = false)
        : DatabaseError(unanswered ? unansweredText() : QStringLiteral("Consulta cancelada.")),
          m_unanswered(unanswered) {}
    bool unanswered() const { return m_unanswered; }

    static QString unansweredText()
    {
        return QStringLiteral("Consulta cancelada sem resposta do servidor: a conexão com o banco de dados fica "
                              "ocupada até que o servidor responda.");
    }

private:
    bool m_unanswered = false;
};

} // namespace db
