/*
 * Checks that rows handed over through shared tables stay private to a session and do not outlive
 * it. Sessions work through views such as talvo_session, while the tests look at the tables ending
 * in _SESSAO to see the rows of every session. SESSAO_ATIVA records the open sessions with their
 * process id and start time, and a new login uses it to find rows left by processes that are gone.
 * The last test covers the move from a shared table to the view.
 */
#include "HostDbFixture.h"

#include "hostdb/SessionRegistry.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process id that surely ran and surely ended: a child that exits at once, reaped.
qint64 endedProcessId()
{
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test process.
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

using SessionRowsTest = HostDbFixture;

TEST_F(SessionRowsTest, EachSessionSeesAndDeletesOnlyItsOwnHandedOverRows)
{
    sqlite3 *host = open(QStringLiteral("ANA.SILVA"));
    sqlite3 *other = open(QStringLiteral("BRUNO.COSTA"));
    // Both sessions store the same name with different values, so a mix-up would show in the value
    // read back.
    ASSERT_EQ(exec(host, "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)"), "");
    ASSERT_EQ(exec(other, "INSERT INTO TALVO.talvo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"), "");

    EXPECT_EQ(scalar(host, "SELECT group_concat(c_value) FROM TALVO.talvo_session").toString(), "2");
    // In LIKE the asterisks are ordinary characters and only % is a wildcard, so the pattern
    // matches names starting with *BDE*.
    ASSERT_EQ(exec(other, "DELETE FROM TALVO.talvo_session WHERE name LIKE '*BDE*%'"), "");
    EXPECT_EQ(scalar(host, "SELECT group_concat(c_value) FROM TALVO.talvo_session").toString(), "2")
        << "another session's delete leaves the host's rows";
    EXPECT_EQ(scalar(other, "SELECT count(*) FROM TALVO.talvo_session").toLongLong(), 0);
    // Without a WHERE clause, the UPDATE acts on whatever the view shows, which is the session's
    // own row.
    ASSERT_EQ(exec(host, "UPDATE TALVO.talvo_session SET c_value = '4'"), "");
    EXPECT_EQ(scalar(host, "SELECT c_value FROM TALVO.talvo_session").toString(), "4");
}

TEST_F(SessionRowsTest, ClosingASessionDropsItsRowsAndItsRecord)
{
    // Opened without the fixture's open(), so it is not in the session list and TearDown does not
    // close it a second time.
    sqlite3 *a = hostdb::openSession(temp.path(), QStringLiteral("ANA.SILVA"));
    ASSERT_EQ(exec(a, "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10);"
                      "INSERT INTO TALVO.talvo_session (name, c_value) VALUES ('X', 'y')"), "");
    hostdb::closeSession(a);
    sqlite3 *b = open();
    // The tables behind the views are read here, because the view of session b would hide rows
    // left by a.
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM TALVO.CLAUSULA_IN_SESSAO").toLongLong(), 0);
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM TALVO.TALVO_SESSION_SESSAO").toLongLong(), 0);
    EXPECT_EQ(scalar(b, "SELECT count(*) FROM TALVO.SESSAO_ATIVA").toLongLong(), 1) << "only the open session";
}

TEST_F(SessionRowsTest, ALoginReclaimsTheRowsOfSessionsWhoseProcessIsGone)
{
    sqlite3 *alive = open();
    ASSERT_EQ(exec(alive, "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 7)"), "");
    const qint64 dead = endedProcessId();
    // The test's own process is certainly running, so session 12 can be recognised as stale only
    // by its start time, which is stored one higher than the real one.
    const qint64 me = hostdb::SessionRegistry::currentProcessId();
    // A killed process's session, a session of a reused process id (same id, other start time) and
    // rows of a session never recorded: all three are gone after the next login.
    ASSERT_EQ(exec(alive, QStringLiteral(
        "INSERT INTO TALVO.SESSAO_ATIVA VALUES (11, %1, 0);"
        "INSERT INTO TALVO.SESSAO_ATIVA VALUES (12, %2, %3);"
        "INSERT INTO TALVO.CLAUSULA_IN_SESSAO (SESSAO, CHAVE, NUMERO) VALUES (11, 1, 1), (12, 1, 2), (13, 1, 3);"
        "INSERT INTO TALVO.TALVO_SESSION_SESSAO (SESSAO, name) VALUES (11, '*BDE*LANGUAGE')")
        .arg(dead).arg(me).arg(hostdb::SessionRegistry::processStartTime(me) + 1)), "");

    // Opening this session is what triggers the clean-up; nothing else happens between the inserts
    // and the checks.
    sqlite3 *next = open();
    // The values 1, 2 and 3 of sessions 11, 12 and 13 are gone. The 7 stays because its session is
    // recorded with a live process and the right start time.
    EXPECT_EQ(scalar(next, "SELECT group_concat(NUMERO) FROM TALVO.CLAUSULA_IN_SESSAO").toString(), "7")
        << "the live session's row stays";
    EXPECT_EQ(scalar(next, "SELECT count(*) FROM TALVO.TALVO_SESSION_SESSAO").toLongLong(), 0);
    EXPECT_EQ(scalar(next, "SELECT count(*) FROM TALVO.SESSAO_ATIVA WHERE SESSAO IN (11, 12)").toLongLong(), 0);
    EXPECT_EQ(scalar(alive, "SELECT NUMERO FROM TALVO.CLAUSULA_IN").toLongLong(), 7);
}

TEST_F(SessionRowsTest, ADatabaseMadeWithTheSharedTableIsMigrated)
{
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(temp.file(QStringLiteral("talvo.db")).toUtf8().constData(), &raw), SQLITE_OK);
        // The triggers and the view go first, since the table needs the name the view holds. The
        // result is one table shared by all sessions, with a row that names no owner.
        ASSERT_EQ(exec(raw, "DROP TRIGGER talvo_session_insere; DROP TRIGGER talvo_session_exclui;"
                            "DROP TRIGGER talvo_session_altera; DROP VIEW talvo_session;"
                            "CREATE TABLE talvo_session (name TEXT, c_value TEXT, n_value REAL);"
                            "INSERT INTO talvo_session VALUES ('*BDE*LANGUAGE', '2', 1)"), "");
        sqlite3_close(raw);
    }
    hostdb::createSchema(temp.path());
    sqlite3 *db = open();
    EXPECT_EQ(scalar(db, "SELECT type FROM TALVO.sqlite_master WHERE name = 'talvo_session'").toString(), "view");
    // The old row could not be assigned to a session, so a new login does not see it.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO.talvo_session").toLongLong(), 0);
}
