#pragma once

#include "DatabaseError.h"

namespace db {

// The connection to the server is broken (the server went away, the session was ended, the
// network failed). Nothing can be asked of the server any more, its translation of the failure
// included, so the failure carries the library's own words; message() keeps the server's original
// text for the technical details. Every later statement on the same handle fails the same way until
// the host hands over a working one: the library never closes nor resets the host's connection.
class ConnectionLost : public DatabaseError
{
public:
    explicit ConnectionLost(const QString &serverText, const QString &sqlState = {})
        : DatabaseError(serverText, sqlState) {}

    // What the user reads, in the dialog and in the batch's message alike.
    static QString userText()
    {
        return QStringLiteral("A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente.");
    }
};

} // namespace db
