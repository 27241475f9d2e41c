/*
 * Opens the host's database connection, makes it a session for a login and company, and writes the
 * connection parameters as table rows. The constructor chooses between PostgreSQL and SQLite by
 * whether a conninfo was given; from then on the kind of handle held in m_db decides the path in
 * the other methods. The destructor ends the session before closing the connection, so handles
 * given out must not be used after it.
 */
#include "HostSession.h"

#include "hostpg/PgExec.h"
#include "hostpg/PgHostDatabase.h"

#include "StopSignalScope.h"

#include <ServidorDemo.h>

#include <QFile>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "dataaccess/FailureText.h"

#include <stdexcept>
#include <unistd.h>

namespace {

// A signal while the host logs in (a server that does not answer) ends the host with a word
// instead of a bare exit status: nothing of the session exists yet that needs closing.
void onLoginSignal(int)
{
    // Only write and _exit are used because both may be called inside a signal handler. The length
    // is in bytes, without the closing null.
    static const char message[] = "Entrada no banco de dados interrompida: o ERP de demonstração foi encerrado.\n";
    const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)written;
    ::_exit(1);
}

// SQLite's message in Portuguese by its result code, the original as the technical detail.
std::runtime_error sqliteFailure(sqlite3 *db)
{
    // Reads the connection's latest error, so it must be called before another call on that
    // connection can replace it.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const QString sentence = db::FailureText::forSqlite(sqlite3_extended_errcode(db), message);
    return std::runtime_error(
        (sentence.isEmpty() ? message : db::FailureText::withDetail(sentence, message)).toStdString());
}

} // namespace

// A constructor that throws gets no destructor call, so each failing path closes its own
// connection, and m_db is set only once the session is ready. For a server, m_dir holds a fixed
// word instead of the conninfo, because parameterRows passes m_dir on as SERVER NAME.
HostSession::HostSession(const QString &dir, const QString &login, int company, const QString &pgConnInfo)
    : m_dir(pgConnInfo.isEmpty() ? dir : QStringLiteral("PostgreSQL")), m_login(login), m_company(company)
{
    const StopSignalScope loginSignals(onLoginSignal);
    // The connection is opened as any host opens its own, and made a session of the ERP by the
    // demo server's public entry points, as the README tells other hosts to do.
    const QByteArray loginUtf8 = login.toUtf8();
    if (!pgConnInfo.isEmpty()) {
        pg_conn *c = hostpg::openConnection(pgConnInfo);
        if (ServidorDemo_PreparaPg(c, loginUtf8.constData(), company) != 0) {
            // Copied into a string before the connection is closed, so the message does not depend
            // on what the cleanup does.
            const std::string message = ServidorDemo_UltimoErro();
            PQfinish(c);
            throw std::runtime_error(message);
        }
        m_db = c;
        return;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close_v2(db);
        throw std::runtime_error("Não foi possível abrir a conexão.");
    }
    if (ServidorDemo_PreparaSqlite(db, QFile::encodeName(dir).constData(), loginUtf8.constData(), company) != 0) {
        const std::string message = ServidorDemo_UltimoErro();
        ServidorDemo_EncerraSqlite(db);
        sqlite3_close_v2(db);
        throw std::runtime_error(message);
    }
    m_db = db;
}

HostSession::~HostSession()
{
    if (m_db.postgres()) {
        ServidorDemo_EncerraPg(m_db.postgres());
        PQfinish(m_db.postgres());
    } else if (m_db.sqlite()) {
        ServidorDemo_EncerraSqlite(m_db.sqlite());
        sqlite3_close_v2(m_db.sqlite());
    }
}

QList<QPair<QString, QString>> HostSession::parameterRows() const
{
    return {
        {QStringLiteral("LANGUAGE"), QStringLiteral("1")},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(m_company)},
        {QStringLiteral("SERVER NAME"), m_dir},
        {QStringLiteral("USER NAME"), m_login},
        {QStringLiteral("SQLQRYMODE"), QStringLiteral("SERVER")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
    };
}

// Stores the rows of parameterRows with the name marked by "*BDE*" and a number counted from 1,
// which keeps their order in the table. For company 3 the second row is "*BDE*DEFAULT COMPANY",
// "3", 2. Both branches must write the same form.
void HostSession::writeParameterRows()
{
    if (m_db.postgres()) {
        int n = 0;
        for (const auto &[name, value] : parameterRows())
            hostpg::exec(m_db.postgres(), "INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ($1, $2, $3)",
                         {(QStringLiteral("*BDE*") + name).toUtf8(), value.toUtf8(), QByteArray::number(++n)},
                         QStringLiteral("Parâmetros da sessão"));
        return;
    }
    sqlite3 *db = m_db.sqlite();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES (?, ?, ?)", -1, &s,
                           nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int n = 0;
    for (const auto &[name, value] : parameterRows()) {
        const QByteArray marked = (QStringLiteral("*BDE*") + name).toUtf8();
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(s, 1, marked.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 3, ++n);
        const int rc = sqlite3_step(s);
        // A statement that has been stepped must be reset before new values can be bound for the
        // next row.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            // Built before the statement is finalized, while the connection still holds the error
            // of this insert.
            const std::runtime_error failure = sqliteFailure(db);
            sqlite3_finalize(s);
            throw failure;
        }
    }
    sqlite3_finalize(s);
}
