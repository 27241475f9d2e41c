// The PostgreSQL driver on the throwaway cluster: a statement stopped while it waits on another
// session's lock, a session ended under it, the server's failure classes, typed texts where the server
// expects a number or a date. Skipped without the cluster.

#include "support/PgTestServer.h"

#include "dataaccess/ConnectionBusy.h"
#include "dataaccess/ConnectionLost.h"
#include "dataaccess/Database.h"
#include "dataaccess/PgTypedText.h"
#include "dataaccess/Query.h"
#include "dataaccess/StatementCancelled.h"
#include "dataaccess/StatementProgress.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>

namespace {

// Says "go on" until `stopAfterMs`, then stop; `onTell` runs at every call (from another connection).
class TimedProgress : public db::StatementProgress
{
public:
    // The clock starts here, so the object should be created just before the statement it times. A
    // negative limit never stops.
    explicit TimedProgress(qint64 stopAfterMs) : m_stopAfter(stopAfterMs) { m_clock.start(); }
    // `onTell` runs before the decision, so a test can act on the server even in the call that
    // then says stop.
    bool proceed() override
    {
        ++calls;
        if (onTell)
            onTell(m_clock.elapsed());
        if (m_stopAfter < 0 || m_clock.elapsed() < m_stopAfter)
            return true;
        // Keeps the first refusal only, so the time to the statement's end is measured from the
        // moment the stop was first asked for.
        if (stoppedAt < 0)
            stoppedAt = m_clock.elapsed();
        return false;
    }
    qint64 elapsed() const { return m_clock.elapsed(); }

    std::function<void(qint64)> onTell;
    // Milliseconds since construction, or -1 while no stop has been asked for.
    qint64 stoppedAt = -1;
    int calls = 0;

private:
    qint64 m_stopAfter;
    QElapsedTimer m_clock;
};

// One throwaway database with two sessions: the library works on `session`, while `other` takes
// locks or ends backends from outside, which a session busy with its own statement could not do.
struct PgDriverTest : ::testing::Test
{
    // A pointer because it may be built only after the check for a cluster. It is destroyed after
    // TearDown, when both sessions are already finished.
    std::unique_ptr<PgTestDatabase> server;
    PGconn *session = nullptr; // the host's connection, adopted by the library
    PGconn *other = nullptr;   // another user's
    db::Database database;

    void SetUp() override
    {
        // The skip leaves SetUp early, but gtest still calls TearDown. The two sessions are null
        // then, which PQfinish accepts.
        if (pgTestConnInfo().isEmpty())
            GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
        server = std::make_unique<PgTestDatabase>();
        session = connect();
        other = connect();
        exec(session, "CREATE TABLE movimento (codigo INTEGER, data TIMESTAMP(0), valor NUMERIC);"
                      "INSERT INTO movimento VALUES (1, '2024-01-15', 10), (2, '2024-02-01', 20)");
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session);
    }
    void TearDown() override
    {
        // The library lets go of the handle before it is finished. close() does not end an adopted
        // connection; its owner, here the test, does.
        database.close();
        PQfinish(session);
        PQfinish(other);
    }

    PGconn *connect() const
    {
        PGconn *c = PQconnectdb(server->connInfo().toUtf8().constData());
        EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        return c;
    }
    // Goes straight to libpq, past the library under test. Of several statements in one text,
    // PQexec returns the result of the last one.
    static void exec(PGconn *c, const char *sql)
    {
        PGresult *r = PQexec(c, sql);
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(c);
        PQclear(r);
    }
    // The first column of the remaining result, one text per row; an empty result gives an empty
    // list.
    static QStringList codes(db::Query &q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }
    QStringList select(const QString &sql)
    {
        db::Query q;
        q.setSqlText(sql);
        q.open();
        return codes(q);
    }
};

} // namespace

// PostgreSQL normally puts a transaction in error when one of its statements is cancelled. The
// second case therefore checks that the driver undoes only its own statement and the host can
// still commit.
TEST_F(PgDriverTest, CancelEndsAStatementWaitingOnALockAndLeavesTheConnectionUsable)
{
    struct Case { const char *name; bool hostTransaction; };
    for (const Case c : {Case{"sem transação", false}, Case{"dentro da transação do sistema", true}}) {
        if (c.hostTransaction)
            exec(session, "BEGIN");
        // This lock conflicts even with a plain SELECT, so the query below waits until the
        // ROLLBACK.
        exec(other, "BEGIN; LOCK TABLE movimento IN ACCESS EXCLUSIVE MODE");
        TimedProgress progress(300);
        database.setStatementProgress(&progress);
        db::Query q;
        q.setSqlText(QStringLiteral("SELECT codigo FROM movimento"));
        EXPECT_THROW(q.open(), db::StatementCancelled) << c.name;
        const qint64 endedAt = progress.elapsed();
        // `progress` ends with this pass of the loop, so the database must stop pointing to it
        // first.
        database.setStatementProgress(nullptr);
        // A single call could come from the start of the statement; more than three show that the
        // driver keeps asking during the wait.
        EXPECT_GT(progress.calls, 3) << c.name; // told while it waited
        ASSERT_GE(progress.stoppedAt, 0) << c.name;
        EXPECT_LT(endedAt - progress.stoppedAt, 1000) << c.name;
        // Not aborted: the host's transaction goes on, or there is none.
        EXPECT_EQ(PQtransactionStatus(session), c.hostTransaction ? PQTRANS_INTRANS : PQTRANS_IDLE) << c.name;
        exec(other, "ROLLBACK");
        // The lock is gone by now, so the same connection must deliver both rows.
        EXPECT_EQ(select(QStringLiteral("SELECT codigo FROM movimento ORDER BY codigo")), (QStringList{"1", "2"}))
            << c.name;
        if (c.hostTransaction)
            exec(session, "COMMIT");
    }
}

// A backend that stops answering (SIGSTOP: a frozen server, a network lost without a reset) cannot
// keep the host waiting: the cancel gives up on it, the connection is refused at once while it is
// still busy, and serves again once the server has answered.
TEST_F(PgDriverTest, ACancelTheServerNeverAnswersStillReturnsAndTheConnectionServesAgainLater)
{
    // Read while the connection is idle. Signalling this process works only with a cluster on the
    // same machine.
    const pid_t backend = PQbackendPID(session);
    TimedProgress progress(300);
    progress.onTell = [&](qint64 elapsed) {
        static bool stopped = false;
        // At 100 ms the query is already running, and the stop comes at 300 ms, so the cancel
        // request meets a backend that is already frozen.
        if (elapsed > 100 && !stopped) {
            stopped = true;
            ::kill(backend, SIGSTOP);
        }
    };
    database.setStatementProgress(&progress);
    db::Query q;
    q.setSqlText(QStringLiteral("SELECT count(*) FROM movimento, pg_sleep(3)"));
    // Set only to be checked at the end: the setting has to be undone even though the query was
    // given up before the server answered.
    q.setServerSettings({{QStringLiteral("work_mem"), QStringLiteral("24MB")}});
    try {
        q.open();
        ADD_FAILURE() << "no failure";
    } catch (const db::StatementCancelled &e) {
        // Tells a cancel that the server never confirmed from one that it did.
        EXPECT_TRUE(e.unanswered());
    }
    const qint64 endedAt = progress.elapsed();
    database.setStatementProgress(nullptr);
    // Well below the three seconds the statement sleeps, so the return cannot come from its normal
    // end.
    EXPECT_LT(endedAt - progress.stoppedAt, 2000);
    EXPECT_THROW(select(QStringLiteral("SELECT 1")), db::ConnectionBusy);

    ::kill(backend, SIGCONT);
    QElapsedTimer clock;
    clock.start();
    QStringList answer;
    // The abandoned statement must first finish on the server, and until then a query is refused
    // as busy. Another kind of failure leaves the loop and fails the test; the limit is ten
    // seconds.
    while (answer.isEmpty() && clock.elapsed() < 10000) {
        try {
            answer = select(QStringLiteral("SELECT current_setting('work_mem')"));
        } catch (const db::ConnectionBusy &) {
            QThread::msleep(50);
        }
    }
    // 4MB is PostgreSQL's default, so the 24MB of the abandoned query is gone.
    EXPECT_EQ(answer, QStringList{"4MB"});
}

// A host whose session speaks LATIN1 gets the library's texts right and its encoding back; the
// server's notices stay off the host's terminal while the library's statements run, and the host's
// own notice processor is left in place.
TEST_F(PgDriverTest, TheLibrarysStatementsRunInUtf8AndQuietlyAndTheHostsSessionComesBack)
{
    // A third row, which makes the expected count 3.
    exec(session, "INSERT INTO movimento VALUES (3, '2024-03-01', 30)");
    ASSERT_EQ(PQsetClientEncoding(session, "LATIN1"), 0);
    db::Query q;
    // The accented word arrives both as a literal and as a parameter. If the two were encoded
    // differently, the condition would be false and the count 0.
    q.setSqlText(QStringLiteral("SELECT :nome || ' ' || count(*) FROM movimento WHERE :nome = 'Galpão'"));
    q.paramByName(QStringLiteral("nome")).setAsString(QStringLiteral("Galpão"));
    q.open();
    EXPECT_EQ(codes(q), QStringList{QStringLiteral("Galpão 3")});
    // libpq's view of the encoding and, in the next query, the server's: restoring only one of
    // them would garble the host's later texts.
    EXPECT_STREQ(pg_encoding_to_char(PQclientEncoding(session)), "LATIN1");
    PGresult *r = PQexec(session, "SELECT current_setting('client_encoding')");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "LATIN1");
    PQclear(r);

    // Static so that the lambda needs no capture; only then does it convert to the plain function
    // pointer libpq takes.
    static int hostNotices = 0;
    const auto hostProcessor = [](void *, const char *) { ++hostNotices; };
    const char *warn = "DROP TABLE IF EXISTS aviso_do_servidor"; // a notice: nothing to drop
    db::Query notice;
    notice.setSqlText(QString::fromLatin1(warn));
    testing::internal::CaptureStderr();
    notice.execSQL();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
    // libpq's own printing is back for the host's statements.
    testing::internal::CaptureStderr();
    // The same statement sent by the host itself must print again, which shows that the silence
    // lasted only for the library's statement.
    exec(session, warn);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("aviso_do_servidor"), std::string::npos);
    PQsetNoticeProcessor(session, hostProcessor, nullptr);
    notice.execSQL();
    // With a processor of the host's own in place, the notice of the library's statement reaches
    // it, once.
    EXPECT_EQ(hostNotices, 1);
}

TEST_F(PgDriverTest, AStatementThatEndsUntouchedIsNotCancelled)
{
    TimedProgress progress(-1);
    database.setStatementProgress(&progress);
    // pg_sleep adds a single row to the join, so the count remains that of the table, 2, while the
    // statement lasts long enough to be reported.
    EXPECT_EQ(select(QStringLiteral("SELECT count(*) FROM movimento, pg_sleep(0.2)")), QStringList{"2"});
    database.setStatementProgress(nullptr);
    EXPECT_GT(progress.calls, 0);
}

TEST_F(PgDriverTest, ASessionEndedUnderItFailsAsLostEveryTimeAndIsNeverReset)
{
    // Taken beforehand, while the backend that will be ended still exists.
    const QByteArray pid = QByteArray::number(PQbackendPID(session));
    // Ended while the statement waits on a lock, as an administrator would.
    exec(other, "BEGIN; LOCK TABLE movimento IN ACCESS EXCLUSIVE MODE");
    TimedProgress progress(-1);
    bool terminated = false;
    progress.onTell = [&](qint64 elapsed) {
        // After 200 ms the query is waiting on the lock. The flag keeps later calls from repeating
        // the termination.
        if (elapsed > 200 && !terminated) {
            terminated = true;
            exec(other, "SELECT pg_terminate_backend(" + pid + ")");
        }
    };
    database.setStatementProgress(&progress);
    try {
        select(QStringLiteral("SELECT codigo FROM movimento"));
        ADD_FAILURE() << "no failure";
    } catch (const db::ConnectionLost &e) {
        // The server's own reason must survive in the message, not just the fact that the
        // connection is gone.
        EXPECT_TRUE(e.message().contains(QLatin1String("terminating connection"))) << e.message().toStdString();
    }
    database.setStatementProgress(nullptr);
    exec(other, "ROLLBACK");

    // Every later statement says the same at once, without a server to ask.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i)
        EXPECT_THROW(select(QStringLiteral("SELECT 1")), db::ConnectionLost);
    EXPECT_LT(clock.elapsed(), 1000);
    // A reset would show CONNECTION_OK here, but on a new session without the settings the host
    // had made. The library leaves that decision to the handle's owner.
    EXPECT_EQ(PQstatus(session), CONNECTION_BAD); // the host's handle, as the library found it
    EXPECT_EQ(database.connection().postgres(), session);
}

TEST_F(PgDriverTest, ServerFailuresCarryTheirSqlState)
{
    struct Case { const char *sql; const char *sqlState; };
    const Case cases[] = {
        {"SELECT 1 / 0", "22012"},
        {"SELECT * FROM nao_existe", "42P01"},
        {"SELECT CAST('abc' AS INTEGER)", "22P02"},
    };
    for (const Case &c : cases) {
        try {
            select(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const db::ConnectionLost &) {
            // Separate from the clause below, so that an ordinary statement error wrongly classed
            // as a lost connection is reported as such.
            ADD_FAILURE() << c.sql << ": not a lost connection";
        } catch (const db::DatabaseError &e) {
            EXPECT_EQ(e.sqlState().toStdString(), c.sqlState) << c.sql;
        }
    }
    // After three failures in a row the same connection still answers.
    EXPECT_EQ(select(QStringLiteral("SELECT 1")), QStringList{"1"});
}

TEST_F(PgDriverTest, TypedTextsThatAreNoNumberOrDateMatchNothing)
{
    struct Case { const char *where; const char *typed; QStringList found; };
    // Surrounding spaces are accepted, as in " 2 ". "99999999999" is too large for the INTEGER
    // column, "1.5" is no integer, and a decimal comma or a day-first date is not read.
    const Case cases[] = {
        {"codigo = :v", "1", {"1"}},
        {"codigo = :v", " 2 ", {"2"}},
        {"codigo = :v", "1 OR 1=1", {}},
        {"codigo = :v", "2'); DELETE FROM movimento; --", {}},
        {"codigo = :v", "abc", {}},
        {"codigo = :v", "99999999999", {}},
        {"codigo = :v", "1.5", {}},
        {"valor = :v", "20", {"2"}},
        {"valor > :v", "1,5", {}},
        {"data = :v", "2024-01-15", {"1"}},
        {"data = :v", "15/01/2024", {}},
    };
    for (const Case &c : cases) {
        db::Query q;
        q.setSqlText(QStringLiteral("SELECT codigo FROM movimento WHERE %1 ORDER BY codigo").arg(QLatin1String(c.where)));
        // Set as text whatever the column's type, the way a typed filter arrives.
        q.paramByName(QStringLiteral("v")).setAsString(QString::fromUtf8(c.typed));
        // Fatal, because the rows of a query that failed to open cannot be compared.
        ASSERT_NO_THROW(q.open()) << c.where << " " << c.typed;
        EXPECT_EQ(codes(q), c.found) << c.where << " " << c.typed;
    }
    // Both rows are still there: the text containing a DELETE was handled as a value and never
    // run.
    EXPECT_EQ(select(QStringLiteral("SELECT count(*) FROM movimento")), QStringList{"2"});

    // A write stores nothing in place of what it cannot read: it refuses it.
    db::Query insert;
    insert.setSqlText(QStringLiteral("INSERT INTO movimento (codigo) VALUES (:v)"));
    insert.paramByName(QStringLiteral("v")).setAsString(QStringLiteral("1,5"));
    try {
        insert.execSQL();
        ADD_FAILURE() << "stored";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22P02"));
    }
    EXPECT_EQ(select(QStringLiteral("SELECT count(*) FROM movimento")), QStringList{"2"});
}

TEST_F(PgDriverTest, ServerSettingsHoldForTheQueryOnlyHoweverItEnds)
{
    // The value in force before the library changes anything, used below as the one to come back.
    const QString before = select(QStringLiteral("SELECT current_setting('random_page_cost')")).value(0);
    // If the server already used 1.1, a setting left behind would look the same as one restored.
    ASSERT_NE(before, QStringLiteral("1.1"));
    struct Case { const char *name; const char *sql; bool fails; bool hostTransaction; };
    const Case cases[] = {
        {"sem falha", "SELECT current_setting('random_page_cost') || ' ' || current_setting('work_mem')", false, false},
        {"com falha", "SELECT 1 / 0", true, false},
        {"sem falha na transação do sistema", "SELECT current_setting('random_page_cost')", false, true},
        {"com falha na transação do sistema", "SELECT 1 / 0", true, true},
    };
    for (const Case &c : cases) {
        if (c.hostTransaction)
            exec(session, "BEGIN");
        db::Query q;
        q.setSqlText(QString::fromUtf8(c.sql));
        q.setServerSettings({{QStringLiteral("random_page_cost"), QStringLiteral("1.1")},
                             {QStringLiteral("work_mem"), QStringLiteral("24MB")}});
        if (c.fails) {
            EXPECT_THROW(q.open(), db::DatabaseError) << c.name;
        } else {
            q.open();
            // Shows that the settings were in force while the query ran; the first case reads "1.1
            // 24MB".
            EXPECT_TRUE(codes(q).value(0).startsWith(QLatin1String("1.1"))) << c.name;
        }
        if (c.hostTransaction) {
            // Still an open transaction, not one in error, even after the division by zero.
            EXPECT_EQ(PQtransactionStatus(session), PQTRANS_INTRANS) << c.name;
            // Checked before the COMMIT as well: the host's next statements in the same
            // transaction must not run under the library's settings.
            EXPECT_EQ(select(QStringLiteral("SELECT current_setting('random_page_cost')")), QStringList{before}) << c.name;
            exec(session, "COMMIT");
        }
        // Checked again after the COMMIT, since a plain SET inside a transaction becomes lasting
        // when that transaction commits.
        EXPECT_EQ(select(QStringLiteral("SELECT current_setting('random_page_cost') || ' ' || current_setting('work_mem')")),
                  QStringList{before + QStringLiteral(" 4MB")})
            << c.name;
    }

    // A value the server refuses: the statement does not run and nothing is left changed.
    db::Query q;
    q.setSqlText(QStringLiteral("SELECT count(*) FROM movimento"));
    // The first value is valid and the second is no number, so a setting that was already accepted
    // has to be taken back.
    q.setServerSettings({{QStringLiteral("work_mem"), QStringLiteral("64MB")},
                         {QStringLiteral("random_page_cost"), QStringLiteral("barato")}});
    EXPECT_THROW(q.open(), db::DatabaseError);
    EXPECT_EQ(select(QStringLiteral("SELECT current_setting('work_mem')")), QStringList{"4MB"});
}

// Calls only the reading function and no server, so unlike the tests above it also runs without a
// cluster.
TEST(PgTypedText, ReadsWhatTheServerReads)
{
    struct Case { unsigned type; const char *text; bool readable; };
    // The limits are probed from both sides: 2147483648 is one past the largest 32-bit integer and
    // 40000 exceeds the 16-bit maximum of 32767, while 9223372036854775807 is exactly the largest
    // 64-bit integer and still readable. 1e400 is too large for a double, and 2023 has no 29
    // February.
    const Case cases[] = {
        {23, "42", true}, {23, " -7 ", true}, {23, "+3", true}, {23, "2147483648", false}, {23, "4.0", false},
        {23, "1 OR 1=1", false}, {23, "", false}, {21, "40000", false}, {20, "9223372036854775807", true},
        {1700, "1.5", true}, {1700, ".5e3", true}, {1700, "NaN", true}, {1700, "1,5", false}, {1700, "1.2.3", false},
        {701, "1e400", false}, {701, "1.5e400", false}, {701, "-Infinity", true}, {701, "1e-5", true},
        {1082, "2024-02-29", true}, {1082, "2023-02-29", false}, {1114, "2024-01-15 23:59:59", true},
        {1114, "2024-01-15 24:00:00", false}, {1114, "15/01/2024", false},
        {25, "qualquer texto", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(db::pg::readableAs(c.type, QByteArray(c.text)), c.readable) << c.type << " '" << c.text << "'";
}
