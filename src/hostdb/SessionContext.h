#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "MaterialCostHistory.h"

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace hostdb {

// An accounting inconsistency waiting in the session until GRAVA_INCONSISTENCIA records it.
struct PendingInconsistency
{
    QVariant codigoEmpresa;
    QString data;
    QString chave;
    QString especie;
    QString documento;
    QString descricaoErro;
};

// What the server keeps per session: the login, the current company, the enabled roles, the
// package state of the accounting checks, and the statements the server routines run. Owned by
// the connection (destroyed through the xDestroy of the function that carries it).
class SessionContext
{
public:
    SessionContext(sqlite3 *db, const QString &login);
    ~SessionContext();
    SessionContext(const SessionContext &) = delete;
    SessionContext &operator=(const SessionContext &) = delete;

    static SessionContext *find(sqlite3 *db);

    sqlite3 *db() const { return m_db; }
    const QString &login() const { return m_login; }
    const QByteArray &loginUtf8() const { return m_loginUtf8; }
    qint64 sessionId() const { return m_sessionId; }

    std::optional<double> empresa;
    int nlsCalls = 0;
    QStringList enabledRoles;
    QList<PendingInconsistency> pendingInconsistencies;

    // A statement prepared once per connection and reset before each use; nullptr (with the
    // connection's error message set) when it cannot be prepared.
    sqlite3_stmt *statement(const char *sql);
    void finalizeStatements();

    // Results of the table-reading routines, valid while no data of the connection's databases
    // changes; queries call these routines once per row, with few distinct arguments.
    using Memo = QHash<QByteArray, QVariant>;
    Memo &memo(const char *schema);
    QHash<qint64, MaterialCostHistory> &costHistories();

private:
    std::optional<quint64> dataStamp(const char *schema) const;
    struct MemoSlot { Memo values; quint64 stamp = 0; };

    sqlite3 *m_db;
    QString m_login;
    QByteArray m_loginUtf8;
    qint64 m_sessionId;
    QHash<const char *, sqlite3_stmt *> m_statements;
    QHash<QByteArray, MemoSlot> m_memos;
    QHash<qint64, MaterialCostHistory> m_costHistories;
    quint64 m_costHistoriesStamp = 0;
};

} // namespace hostdb
