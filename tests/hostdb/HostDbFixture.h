/*
 * Gives each test a freshly created database in its own temporary folder, plus small helpers for
 * running SQL on it. SetUp creates the schema, open() starts sessions and remembers them, and
 * TearDown closes the remembered ones. Tests run statements with exec() when the error text
 * matters and with scalar() when one value does.
 */
#pragma once

#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"

#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A host database in a temporary folder and helpers to run SQL on a session of it.
class HostDbFixture : public ::testing::Test
{
protected:
    void SetUp() override { hostdb::createSchema(temp.path()); }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the sessions are closed while temp still
        // exists. A test that closes a session itself must remove it from the list first.
        for (sqlite3 *db : sessions)
            hostdb::closeSession(db);
    }

    sqlite3 *open(const QString &login = QStringLiteral("ANA.SILVA"))
    {
        sqlite3 *db = hostdb::openSession(temp.path(), login);
        sessions.append(db);
        return db;
    }

    // Runs statements; returns the error message, empty on success.
    static QString exec(sqlite3 *db, const QString &sql)
    {
        char *message = nullptr;
        // sqlite3_exec runs the statements in order and stops at the first failure; those already
        // completed outside a transaction stay in effect.
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        // SQLite may leave the message null, and the fallback keeps a failure from looking like
        // success.
        const QString text = rc == SQLITE_OK ? QString() : QString::fromUtf8(message ? message : "erro");
        sqlite3_free(message);
        return text;
    }

    // The first column of the first row (invalid QVariant for NULL or no row).
    static QVariant scalar(sqlite3 *db, const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        // Only the first statement in the text is prepared. An error marks the test as failed but
        // lets it go on with an invalid value.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
            return {};
        }
        QVariant value;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // The QVariant takes its type from the value SQLite returned, so 2 and 2.0 arrive as
            // different types.
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER: value = qlonglong(sqlite3_column_int64(stmt, 0)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(stmt, 0); break;
            case SQLITE_TEXT: value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))); break;
            case SQLITE_BLOB: value = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0)); break;
            default: break;
            }
        } else if (rc != SQLITE_DONE) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
        return value;
    }

    TempDir temp;
    QList<sqlite3 *> sessions;
};
