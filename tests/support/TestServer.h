/*
 * Gives a test a fresh database on SQLite or PostgreSQL behind one set of calls. The constructor
 * creates the schema, open hands out sessions and remembers them, and the static helpers pick the
 * server from the connection they are given, not from the fixture. The helpers report trouble in
 * two ways: exec throws, while scalar and column record a test failure and return what they have.
 */
#pragma once

#include "PgTestServer.h"
#include "TempDir.h"

#include "dataaccess/Connection.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgHostDatabase.h"

#include <QList>
#include <QRegularExpression>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

// The suites that read the host's data run once per server: ctest starts them a second time with
// TALVO_TEST_SERVER=postgresql (tests named "pg.…"), on a fresh database of the throwaway cluster.
enum class TestServer { Sqlite, PostgreSql };

// Any value other than exactly "postgresql", or none, selects SQLite.
inline TestServer testServer()
{
    return qEnvironmentVariable("TALVO_TEST_SERVER") == QLatin1String("postgresql") ? TestServer::PostgreSql
                                                                                     : TestServer::Sqlite;
}

// A fresh, empty stand-in of the chosen server, with sessions opened as the host opens them and a
// few helpers for fixture rows. Statements are plain SQL both servers take; parameters are '?'.
class ServerFixtureDatabase
{
public:
    // The PostgreSQL database has to exist before its schema can be created, and isPostgres and
    // location rely on m_pg being set in this branch.
    explicit ServerFixtureDatabase(TestServer server = testServer()) : m_server(server)
    {
        if (m_server == TestServer::PostgreSql) {
            m_pg = std::make_unique<PgTestDatabase>();
            hostpg::createSchema(m_pg->connInfo());
        } else {
            hostdb::createSchema(m_dir.path());
        }
    }
    // The body runs before the members are destroyed, so the sessions are closed before m_pg drops
    // the database and m_dir removes the folder. Copies of a connection that a test kept are
    // unusable from here on.
    ~ServerFixtureDatabase()
    {
        for (const db::Connection &c : std::as_const(m_sessions))
            closeSession(c);
    }

    bool isPostgres() const { return m_server == TestServer::PostgreSql; }
    // A conninfo for PostgreSQL, a folder for SQLite: the form that each server's createSchema and
    // openSession take.
    QString location() const { return isPostgres() ? m_pg->connInfo() : m_dir.path(); }

    // A session of `login`, closed with the fixture.
    db::Connection open(const QString &login = QStringLiteral("ANA.SILVA"))
    {
        // Both branches are wrapped in db::Connection because the raw handles have different types
        // and the conditional needs a common one.
        const db::Connection c = isPostgres() ? db::Connection(hostpg::openSession(location(), login))
                                              : db::Connection(hostdb::openSession(location(), login));
        m_sessions << c;
        return c;
    }

    // Runs statements (several, separated by semicolons, when there are no parameters); throws
    // std::runtime_error with the server's message.
    static void exec(const db::Connection &c, const QString &sql, const QList<QVariant> &values = {})
    {
        if (c.sqlite())
            execSqlite(c.sqlite(), sql, values);
        else
            execPg(c.postgres(), sql, values);
    }
    // The first column of the first row as text, null for NULL or no row.
    static QString scalar(const db::Connection &c, const QString &sql)
    {
        // Runs the whole query and keeps the first value, so a failed query also comes back as
        // null, after column has recorded the failure.
        const QStringList values = column(c, sql);
        return values.isEmpty() ? QString() : values.first();
    }
    // The first column of every row as text (null for NULL).
    static QStringList column(const db::Connection &c, const QString &sql)
    {
        QStringList values;
        if (c.postgres()) {
            PGresult *r = PQexec(c.postgres(), sql.toUtf8().constData());
            // Only a statement that returns rows passes; an INSERT without RETURNING ends in
            // another status and counts as a failure here.
            if (PQresultStatus(r) != PGRES_TUPLES_OK)
                ADD_FAILURE() << sql.toStdString() << ": " << PQerrorMessage(c.postgres());
            else
                for (int row = 0; row < PQntuples(r); ++row)
                    values << (PQgetisnull(r, row, 0) ? QString() : QString::fromUtf8(PQgetvalue(r, row, 0)));
            PQclear(r);
            return values;
        }
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(c.sqlite(), sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK)
            << sqlite3_errmsg(c.sqlite());
        // The statement is null when preparing failed or the text was empty; the loop is then
        // skipped, and finalizing null does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            values << (sqlite3_column_type(s, 0) == SQLITE_NULL
                           ? QString()
                           : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
        return values;
    }

private:
    static void closeSession(const db::Connection &c)
    {
        if (c.postgres())
            hostpg::closeSession(c.postgres());
        else
            hostdb::closeSession(c.sqlite());
    }

    static void execSqlite(sqlite3 *db, const QString &sql, const QList<QVariant> &values)
    {
        // sqlite3_exec runs every statement in the text, whereas the prepared path below runs only
        // the first, so several statements need an empty value list.
        if (values.isEmpty()) {
            char *error = nullptr;
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                // Copied first, because error belongs to SQLite and is freed on the next line.
                const std::string message = error ? error : sqlite3_errmsg(db);
                sqlite3_free(error);
                throw std::runtime_error(message + " in " + sql.toStdString());
            }
            return;
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in " + sql.toStdString());
        // SQLite numbers parameters from 1.
        int i = 1;
        for (const QVariant &v : values) {
            // Null is tested before the type, since a QVariant can be null and still carry one.
            // SQLITE_TRANSIENT makes SQLite copy texts and blobs at once, which is needed because
            // the byte arrays passed are temporaries gone before the step.
            if (v.isNull())
                sqlite3_bind_null(stmt, i);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(stmt, i, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(stmt, i, v.toDouble());
            else if (v.typeId() == QMetaType::QByteArray)
                sqlite3_bind_blob(stmt, i, v.toByteArray().constData(), int(v.toByteArray().size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(stmt, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            ++i;
        }
        // One step completes a write. A first row is accepted too, and any further rows are
        // dropped.
        const int rc = sqlite3_step(stmt);
        // Copied before finalizing, as later calls on the connection may overwrite the message.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw std::runtime_error(message + " in " + sql.toStdString());
    }

    // "?" become $1, $2, ...; numbers and bytes go typed, texts are typed by where they stand.
    // SQLite's "INSERT OR IGNORE" is the server's "ON CONFLICT DO NOTHING".
    static void execPg(PGconn *c, QString sql, const QList<QVariant> &values)
    {
        // Anchored at the start of the text, so only a leading INSERT is rewritten. "INSERT OR
        // IGNORE INTO T VALUES (?)" becomes "INSERT INTO T VALUES (?) ON CONFLICT DO NOTHING"; the
        // clause goes at the very end, so the text must be one statement without a closing
        // semicolon.
        static const QRegularExpression orIgnore(QStringLiteral("^\\s*INSERT\\s+OR\\s+IGNORE\\s+INTO"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (sql.contains(orIgnore)) {
            sql.replace(orIgnore, QStringLiteral("INSERT INTO"));
            sql += QStringLiteral(" ON CONFLICT DO NOTHING");
        }
        if (values.isEmpty()) {
            PGresult *r = PQexec(c, sql.toUtf8().constData());
            // COMMAND_OK is the status of a statement without rows, TUPLES_OK that of one
            // returning them; both are success.
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
            if (!ok)
                throw std::runtime_error(std::string(PQerrorMessage(c)) + " in " + sql.toStdString());
            return;
        }
        // Each '?' takes the next number, even inside a quoted text, so a literal question mark
        // must be passed as a value.
        QString numbered;
        int n = 0;
        for (const QChar ch : std::as_const(sql))
            numbered += ch == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(ch);
        // Four parallel lists with one entry per value, as PQexecParams expects. texts owns the
        // bytes that pointers refers to, so it has to live until that call returns.
        QList<QByteArray> texts;
        QList<const char *> pointers;
        QList<unsigned> types;
        QList<int> lengths, formats;
        for (const QVariant &v : values) {
            const bool bytes = v.typeId() == QMetaType::QByteArray;
            // A null still adds an empty entry, which keeps the indexes of the lists aligned. The
            // integer 5 goes as the text "5" with type 20, length 1 and format 0; type 0 leaves
            // the choice to the server.
            texts << (v.isNull() ? QByteArray() : bytes ? v.toByteArray() : v.toString().toUtf8());
            types << (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ? 20u
                      : v.typeId() == QMetaType::Double                                  ? 701u
                      : bytes                                                            ? 17u
                                                                                         : 0u);
            lengths << int(texts.last().size());
            // Bytes go in binary format, where the length counts and zero bytes survive; in text
            // format the server reads up to the terminating zero.
            formats << (bytes ? 1 : 0);
        }
        // A null pointer is what makes a value NULL; an empty text keeps a real pointer and
        // arrives as an empty string.
        for (int i = 0; i < values.size(); ++i)
            pointers << (values[i].isNull() ? nullptr : texts[i].constData());
        PGresult *r = PQexecParams(c, numbered.toUtf8().constData(), int(values.size()), types.constData(),
                                   pointers.constData(), lengths.constData(), formats.constData(), 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // The result can be cleared before the message is read, because PQerrorMessage belongs to
        // the connection.
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string(PQerrorMessage(c)) + " in " + numbered.toStdString());
    }

    TestServer m_server;
    TempDir m_dir;
    // Null on SQLite. Destroying it drops the database.
    std::unique_ptr<PgTestDatabase> m_pg;
    // Every session open has handed out, kept so the destructor can close them.
    QList<db::Connection> m_sessions;
};
