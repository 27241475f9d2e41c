#pragma once

#include <QString>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

// The PostgreSQL half of the tests runs on the throwaway cluster that scripts/run-tests.sh starts
// (scripts/pg-test-cluster.sh); its conninfo comes in TALVO_PG_TEST_CONNINFO. Without it the
// PostgreSQL cases skip and the SQLite half still runs.
inline QString pgTestConnInfo()
{
    return qEnvironmentVariable("TALVO_PG_TEST_CONNINFO");
}

// A database of its own on that cluster, created fresh and dropped at the end.
class PgTestDatabase
{
public:
    PgTestDatabase()
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("talvo_teste_%1_%2").arg(getpid()).arg(++counter);
        admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_name));
    }
    ~PgTestDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name)); }
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    // A later keyword of a conninfo overrides an earlier one.
    QString connInfo() const { return pgTestConnInfo() + QStringLiteral(" dbname=") + m_name; }

private:
    static void admin(const QString &sql)
    {
        PGconn *c = PQconnectdb(pgTestConnInfo().toUtf8().constData());
        PGresult *r = PQexec(c, sql.toUtf8().constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }
    QString m_name;
};
