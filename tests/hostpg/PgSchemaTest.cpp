#include "support/PgTestServer.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"

TEST(PgSchema, DemoLoadsAndReads)
{
    if (pgTestConnInfo().isEmpty())
        GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
    PgTestDatabase server;
    hostpg::createDemoDatabase(server.connInfo(), 1);
    pg_conn *c = hostpg::openSession(server.connInfo(), QStringLiteral("ana.silva"));
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(c);
    db::Query q;
    q.setSqlText(QStringLiteral("SELECT USER u, SYSDATE d, count(*) n FROM TALVO_MAT.ITEM_REQUISICAO WHERE DATA_ATENDIMENTO < DATE(:d, '+1 day')"));
    q.paramByName(QStringLiteral("d")).setAsDateTime(QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("u")).asString(), QStringLiteral("ANA.SILVA"));
    EXPECT_GT(q.fieldByName(QStringLiteral("n")).asInteger(), 0);
    database.close();
    hostpg::closeSession(c);
}
