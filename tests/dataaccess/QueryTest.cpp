/*
 * Runs queries against real SQLite connections, reached in two ways: a handle the host opens and
 * lends, or one that a login handler opens when the first query needs it. The fixture builds a
 * small database on disk, registers a routine under a dotted Oracle-style name and has the
 * database object adopt the handle, so a fixture test starts with a live session and two items.
 * Queries hold no reference to the database object; they reach it through its name, or without one
 * when none is set. Several tests also look at the raw handle, since a statement or progress
 * handler left on it would disturb the host.
 */
#include "dataaccess/Database.h"
#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "dataaccess/StatementCancelled.h"
#include "dataaccess/StatementProgress.h"

#include "support/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace db;

namespace {

// Takes no arguments and answers a fixed 7, a value stored in no table, so a query that returns it
// must have called this function.
void currentCompany(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int(ctx, 7); }

// A host-side connection: the caller owns it, as the host owns its session.
struct HostConnection
{
    // Outlives the connection: the destructor body closes the handle before the members are
    // destroyed, so the directory object still exists while the file is being closed.
    TempDir dir;
    sqlite3 *handle = nullptr;
    HostConnection()
    {
        sqlite3_open(dir.file("host.db").toUtf8().constData(), &handle);
        // SQLite keeps functions per connection, not in the file, so a second connection to
        // host.db does not have this one. The dots are part of a single function name, which SQL
        // can reach only as a quoted identifier.
        sqlite3_create_function_v2(handle, "TALVO.PKG_TALVO.GET_EMPRESA", 0, SQLITE_UTF8, nullptr, currentCompany,
                                   nullptr, nullptr, nullptr);
        // The single row in dual makes a select from it return exactly one row. Dates are stored
        // as year-first text of fixed width, so comparing them as text also orders them in time.
        // The second item has a NULL number and a NULL blob for the null checks.
        exec("CREATE TABLE dual(dummy TEXT); INSERT INTO dual VALUES('X');"
             "CREATE TABLE item(codigo INTEGER, nome TEXT, valor REAL, data TEXT, foto BLOB);"
             "INSERT INTO item VALUES(1, 'Parafuso', 2.5, '2026-01-31 00:00:00', x'0102');"
             "INSERT INTO item VALUES(2, 'Porca', NULL, '2026-02-01 10:00:00', NULL);");
    }
    // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still open, so
    // statements on this handle have to be finalized before this runs.
    ~HostConnection() { sqlite3_close(handle); }
    // ASSERT_EQ returns from the enclosing function, which a constructor does not allow, hence
    // this void helper. A failure is recorded and leaves only the helper; the constructor carries
    // on.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle); }
};

struct QueryFixture : ::testing::Test
{
    // Declared before the database and so destroyed after it: the borrowed handle is closed once
    // the object that adopted it is gone.
    HostConnection host;
    Database database;
    QueryFixture()
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(host.handle);
    }
};

} // namespace

TEST_F(QueryFixture, RunsOnTheAdoptedSessionThroughAnyCaseOfTheAlias)
{
    Query q;
    q.setDatabaseName(QStringLiteral("DATA_BASE"));
    // The two strings are lines of one statement. The routine is written the Oracle way, without
    // parentheses, so the text has to be rewritten before SQLite can run it.
    q.setSql({QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA"), QStringLiteral("from dual")});
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("empresa")).asInteger(), 7);
    EXPECT_EQ(database.state(), Database::State::Adopted);
}

TEST_F(QueryFixture, FieldsByNameAndPositionWithNavigation)
{
    Query q;
    // The select list is deliberately in another order than the table, so position 0 must be nome
    // and not codigo.
    q.setSqlText(QStringLiteral("select nome, valor, data, foto, codigo from item order by codigo"));
    q.open();
    EXPECT_EQ(q.fieldNames(), (QStringList{"nome", "valor", "data", "foto", "codigo"}));
    EXPECT_EQ(q.field(0).asString(), "Parafuso");
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 2.5);
    // The column is declared TEXT and SQLite has no date type, so the Date type here comes from
    // recognising the shape of the text.
    EXPECT_EQ(q.fieldByName("data").value().type(), Variant::Type::Date);
    EXPECT_EQ(q.fieldByName("data").asDateTime(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName("foto").asBytes(), QByteArray("\x01\x02", 2));
    q.next();
    // Opening stands on the first row. With two rows, the first next() reaches Porca and the
    // second steps past the end, which is when eof() turns true.
    EXPECT_FALSE(q.eof());
    EXPECT_TRUE(q.fieldByName("valor").isNull());
    EXPECT_EQ(q.fieldByName("codigo").asInteger(), 2);
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.fieldByName("inexistente"), DatabaseError);
}

TEST_F(QueryFixture, NamedParametersTakeOneValueForEveryOccurrence)
{
    Query q;
    q.setSql({QStringLiteral("select count(*) N from item"),
              QStringLiteral("where (codigo = :Codigo or codigo = :CODIGO + 1) and data <= :Data and (:nome is null or nome = :nome)")});
    // Five placeholders but three names: Codigo and nome occur twice each, and case does not tell
    // names apart.
    ASSERT_EQ(q.params().size(), 3);
    q.paramByName("codigo").setAsInteger(1);
    q.paramByName("DATA").setAsDateTime(QDateTime(QDate(2026, 2, 1), QTime(10, 0)));
    // A null here makes ":nome is null" true, which switches the name filter off.
    q.paramByName("Nome").setNull(Param::DataType::String);
    q.open();
    // codigo matches 1 and 1 + 1, and the later item is dated exactly 10:00:00, which <= still
    // includes, so both rows count.
    EXPECT_EQ(q.fieldByName("N").asInteger(), 2);

    // One minute below Porca's date leaves just the first item. The query is opened again without
    // a close, and the other two parameters keep their values.
    q.paramByName("data").setAsDateTime(QDateTime(QDate(2026, 2, 1), QTime(9, 59)));
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);

    q.paramByName("nome").setAsString(QStringLiteral("x' or '1'='1"));
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0) << "a text value is data, never SQL";
}

TEST_F(QueryFixture, ErrorsNameWhatIsWrong)
{
    Query q;
    q.setSqlText(QStringLiteral("select * from item where codigo = :codigo"));
    try {
        q.paramByName(QStringLiteral("empresa"));
        // Reached only when the lookup above did not throw.
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("empresa"));
    }
    // The parameter exists but was never given a value; opening must refuse instead of running
    // with a silent NULL.
    EXPECT_THROW(q.open(), DatabaseError) << "unbound parameter";

    Query bad;
    bad.setSqlText(QStringLiteral("select * from tabela_que_nao_existe"));
    try {
        bad.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("tabela_que_nao_existe"));
    }
    EXPECT_FALSE(bad.isActive());

    Query lost;
    lost.setDatabaseName(QStringLiteral("OutroBanco"));
    lost.setSqlText(QStringLiteral("select 1"));
    try {
        lost.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("OutroBanco"));
    }
}

TEST_F(QueryFixture, DroppingTheHandleClosesQueriesAndLeavesTheHostSessionIntact)
{
    Query q;
    q.setSqlText(QStringLiteral("select * from item"));
    q.open();
    Query changes;
    changes.setSqlText(QStringLiteral("DELETE item WHERE codigo = :c"));
    changes.paramByName("c").setAsInteger(2);
    changes.execSQL();
    // sqlite3_next_stmt with a null second argument gives the first statement of the connection,
    // or null when there is none. It is null although q is still open, so an open query does not
    // keep its statement.
    EXPECT_EQ(sqlite3_next_stmt(host.handle, nullptr), nullptr) << "no statement left open on the host's handle";

    database.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(database.state(), Database::State::Closed);
    sqlite3_stmt *s = nullptr;
    // The adopted handle must still work after database.close(). Of two items one was deleted
    // through the query, leaving 1.
    ASSERT_EQ(sqlite3_prepare_v2(host.handle, "select count(*) from item", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    EXPECT_THROW(q.open(), DatabaseError) << "no handle and no way to log in";
}

namespace {

// Counts the times it is told and gives up after a number of them (never when it is negative).
struct CountingProgress : StatementProgress
{
    int told = 0;
    int giveUpAfter = -1;
    std::function<void()> onTold;
    bool proceed() override
    {
        ++told;
        if (onTold)
            onTold();
        // With giveUpAfter at 3 the first two calls return true and the third false, since 3 < 3
        // fails.
        return giveUpAfter < 0 || told < giveUpAfter;
    }
};

// Runs for minutes unless interrupted.
const QString kEndlessCount = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000000000) select max(i) from n");

} // namespace

TEST_F(QueryFixture, ACancelledStatementThrowsItsOwnErrorAndLeavesTheHandleAsItCame)
{
    CountingProgress progress;
    progress.giveUpAfter = 3;
    // The progress is a local while the fixture's database outlives the test body, so it is unset
    // again before the test ends.
    database.setStatementProgress(&progress);
    Query slow;
    slow.setSqlText(kEndlessCount);
    EXPECT_THROW(slow.open(), StatementCancelled);
    EXPECT_EQ(progress.told, 3);
    EXPECT_FALSE(slow.isActive());
    EXPECT_EQ(sqlite3_next_stmt(host.handle, nullptr), nullptr);

    // Without a progress, the host's handle has no handler left behind: a long statement on it
    // runs to its end, untold and uninterrupted.
    database.setStatementProgress(nullptr);
    // Zeroed so that the last check counts just the statement run directly on the host's handle.
    progress.told = 0;
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(host.handle,
                                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200000)"
                                 " select count(*) from n",
                                 -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 200000);
    sqlite3_finalize(s);
    EXPECT_EQ(progress.told, 0);
}

TEST_F(QueryFixture, AProgressThatGoesOnIsToldAndMayRunStatementsOfItsOwn)
{
    CountingProgress progress;
    progress.onTold = [] {
        // As a window repainting while the statement runs might.
        Query inner;
        inner.setSqlText(QStringLiteral("select count(*) N from item"));
        inner.open();
        ASSERT_EQ(inner.fieldByName("N").asInteger(), 2);
    };
    database.setStatementProgress(&progress);
    Query q;
    q.setSqlText(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) select count(*) C from n"));
    q.open();
    EXPECT_EQ(q.fieldByName("C").asInteger(), 300000);
    // A second telling can come only after the first has run its inner query to the end, so more
    // than one proves the handler survived that.
    EXPECT_GT(progress.told, 1) << "the handler stays in place after an inner statement";

    // A progress that fails while being told ends the statement as a cancel, with nothing open.
    progress.onTold = [] { throw std::runtime_error("falha"); };
    Query slow;
    slow.setSqlText(kEndlessCount);
    // giveUpAfter is still -1, so nothing but the exception can end this statement; the caller
    // sees a cancel and not the runtime_error.
    EXPECT_THROW(slow.open(), StatementCancelled);
    EXPECT_EQ(sqlite3_next_stmt(host.handle, nullptr), nullptr);
    database.setStatementProgress(nullptr);
}

TEST(OwnLogin, LogsInOnFirstQueryThenRunsTheAfterLoginStepOnce)
{
    HostConnection server;
    Database database;
    database.setDatabaseName(QStringLiteral("data_base"));
    // The same name twice, to be read back below in lower case: the lookup ignores case and takes
    // the first line.
    database.setParams(ParamList({QStringLiteral("USER NAME=ana"), QStringLiteral("USER NAME=outro")}));
    QString seenUser;
    sqlite3 *own = nullptr;
    database.setLoginHandler([&](const ParamList &params) {
        seenUser = params.valueOr(QStringLiteral("user name"), {});
        // A second connection to the server's file, which is why the item table is visible through
        // it.
        sqlite3_open(server.dir.file("host.db").toUtf8().constData(), &own);
        return own;
    });
    int afterLogins = 0;
    QObject::connect(&database, &Database::afterConnect, [&](Database *) { ++afterLogins; });

    Query q;
    q.setSqlText(QStringLiteral("select count(*) from item"));
    q.open();
    q.open();
    EXPECT_EQ(seenUser, "ana") << "the first line of a name wins";
    // Two opens but one login: the second reuses the session.
    EXPECT_EQ(afterLogins, 1);
    EXPECT_EQ(database.state(), Database::State::OwnLogin);
    EXPECT_THROW(database.setParams({}), DatabaseError) << "parameters change only while closed";
    // Closed first so that the adopted handle, and not the earlier login, serves the next open.
    database.close();

    // Adopting a handle never runs the after-login step.
    database.adoptHandle(server.handle);
    q.open();
    EXPECT_EQ(afterLogins, 1);
}

TEST(OwnLogin, AFailingAfterLoginStepReachesTheQueryAndLeavesTheConnectionOpen)
{
    HostConnection server;
    Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setLoginHandler([&](const ParamList &) {
        sqlite3 *own = nullptr;
        sqlite3_open(server.dir.file("host.db").toUtf8().constData(), &own);
        return own;
    });
    QObject::connect(&database, &Database::afterConnect, [](Database *) {
        Query role;
        // No such routine exists, so the step fails after the login itself has succeeded.
        role.setSqlText(QStringLiteral("BEGIN PROCEDIMENTO_INEXISTENTE; END;"));
        role.execSQL();
    });
    Query q;
    q.setSqlText(QStringLiteral("select 1"));
    // The slot runs directly inside the signal, so its error travels up through the login into
    // open(). The query itself is valid and could not fail by its own text.
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_EQ(database.state(), Database::State::OwnLogin);
}
