#pragma once

#include "TempDir.h"

#include "dataaccess/Database.h"
#include "hostdb/HostDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

// A fresh stand-in host database in a temporary folder, opened as a login and adopted by a
// connection named "Data_Base", as the library works once the host has handed over its session.
struct HostDbFixture : ::testing::Test
{
    TempDir dir;
    sqlite3 *host = nullptr;
    db::Database database;

    explicit HostDbFixture(const QString &login = QStringLiteral("ANA.SILVA"))
    {
        hostdb::createSchema(dir.path());
        host = hostdb::openSession(dir.path(), login);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(host);
    }
    ~HostDbFixture() override
    {
        database.close();
        hostdb::closeSession(host);
    }

    void exec(const QString &sql) const { execOn(host, sql); }
    static void execOn(sqlite3 *db, const QString &sql)
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql.toStdString();
    }
    // The first column of the first row as text (empty for NULL or no row).
    QString scalar(const QString &sql) const { return scalarOn(host, sql); }
    static QString scalarOn(sqlite3 *db, const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QString value;
        if (s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        return value;
    }
};
