#pragma once

#include "TestServer.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"

#include <gtest/gtest.h>

// A fresh stand-in of the suite's server (see TestServer.h), opened as a login and adopted by a
// connection named "Data_Base", as the library works once the host has handed over its session.
struct ServerDbFixture : ::testing::Test
{
    TempDir dir; // for files a test writes
    ServerFixtureDatabase server;
    db::Connection host;
    db::Database database;

    explicit ServerDbFixture(const QString &login = QStringLiteral("ANA.SILVA"))
    {
        host = server.open(login);
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(host);
    }
    ~ServerDbFixture() override { database.close(); }

    bool onPostgres() const { return server.isPostgres(); }
    void exec(const QString &sql, const QList<QVariant> &values = {}) const
    {
        ASSERT_NO_THROW(ServerFixtureDatabase::exec(host, sql, values)) << sql.toStdString();
    }
    QString scalar(const QString &sql) const { return ServerFixtureDatabase::scalar(host, sql); }
    QStringList column(const QString &sql) const { return ServerFixtureDatabase::column(host, sql); }
    // A statement as the library writes it (Oracle forms), run through the data access layer.
    void run(const QString &oracleSql) const
    {
        db::Query q;
        q.setSqlText(oracleSql);
        q.execSQL();
    }
};
