#pragma once

#include "DatabaseError.h"

namespace db {

// The connection still carries a statement that an earlier cancel gave up on (the server never
// answered it): nothing else can be sent until the server answers, so the library refuses at once
// instead of blocking its host. The failure carries the library's own words; the server cannot
// translate anything while it is busy.
class ConnectionBusy : public DatabaseError
{
public:
    ConnectionBusy() : DatabaseError(userText()) {}

    static QString userText()
    {
        return QStringLiteral("O servidor ainda não respondeu ao cancelamento da consulta anterior e a conexão com o "
                              "banco de dados continua ocupada. Tente novamente em instantes; se persistir, saia do "
                              "sistema e entre novamente.");
    }
};

} // namespace db
