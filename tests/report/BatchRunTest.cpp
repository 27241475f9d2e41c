/*
 * Runs whole batch reports against a database that will not cooperate and checks the result each
 * run hands back. One test lets another session hold a lock, with separate arrangements for
 * PostgreSQL and SQLite. The other ends the server session under a waiting report, and applies to
 * PostgreSQL alone. Both follow the same order: grant the user a company, add a requisition, set
 * up the obstacle, run, remove the obstacle, then compare status and message.
 */
#include "reportqueries/ReportFixture.h"

#include "report/screen/ReportBatch.h"
#include "report/screen/ReportBatchFilters.h"

#include "dataaccess/ConnectionLost.h"
#include "hostdb/HostDatabase.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
const char kJanuary[] = "data-inicial=01/01/2026\ndata-final=31/01/2026\nobjeto-custo=1";

// The connection registered under the alias, on which the tests set their waits and from which
// they read the server process and file names.
db::Connection hostConnection() { return db::Database::byAlias(QStringLiteral("Data_Base"))->connection(); }
} // namespace

TEST(BatchRun, ADatabaseLockedByAnotherUserIsSaidInPortuguese)
{
    ReportFixture data;
    data.exec(QStringLiteral("INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1)"));
    data.add(ReportFixture::Requisicao{});
    TempDir out;
    if (data.onPostgres()) {
        // The server's own wait, short for the test, on a ledger another session holds.
        data.exec(QStringLiteral("SET lock_timeout = '100ms'"));
        // Held only after lock_timeout is set, so that the run gives up after about 100 ms.
        data.stallLedger(true);
        const report::ReportRunResult result = report::ReportBatch::run(
            report::ReportBatchFilters::parse(kJanuary), out.file(QStringLiteral("rel.pdf")), {});
        // Released before the checks, so a failed expectation does not leave the ledger held.
        data.stallLedger(false);
        EXPECT_EQ(result.status, report::ReportRunResult::Status::Failed);
        EXPECT_EQ(result.message,
                  QStringLiteral("O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente."));
        return;
    }
    sqlite3 *handle = hostConnection().sqlite();
    sqlite3_busy_timeout(handle, 50); // the host's wait, short for the test
    // Taken from the file behind the attached schema, so that the second session opens the same
    // database and the two really compete for its lock.
    const QString folder = QFileInfo(QString::fromUtf8(sqlite3_db_filename(handle, "TALVO"))).absolutePath();

    // Another user's session in the middle of writing the staging schema.
    sqlite3 *other = hostdb::openSession(folder, QStringLiteral("BRUNO.COSTA"));
    // A plain BEGIN takes no lock in SQLite; the writes after it do. The transaction stays open
    // across the run below and is rolled back afterwards, so the inserted row never stays.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; DELETE FROM TALVO.CLAUSULA_IN_SESSAO WHERE 0;"
                                  "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 9)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const report::ReportRunResult result = report::ReportBatch::run(
        report::ReportBatchFilters::parse(kJanuary), out.file(QStringLiteral("rel.pdf")), {});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    hostdb::closeSession(other);

    EXPECT_EQ(result.status, report::ReportRunResult::Status::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("ocupado"))) << result.message.toStdString();
    // "locked" is the word in SQLite's own English message, which must not reach the user.
    EXPECT_FALSE(result.message.contains(QStringLiteral("locked"))) << result.message.toStdString();
}

TEST(BatchRun, AServerThatEndsTheSessionIsSaidInPortugueseAtOnceAndAfterwards)
{
    ReportFixture data;
    if (!data.onPostgres())
        GTEST_SKIP() << "only a server ends a session";
    data.exec(QStringLiteral("INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1)"));
    data.add(ReportFixture::Requisicao{});
    data.stallLedger(true);
    TempDir out;
    // An administrator ends the session while its report waits.
    const int pid = PQbackendPID(hostConnection().postgres());
    const QString conninfo = QString::fromUtf8(PQdb(hostConnection().postgres()));
    std::thread administrator([pid, conninfo] {
        // Gives the run 300 ms to reach the stalled ledger, so that the session ends during the
        // wait and not before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // A connection of its own is needed: the report's is occupied by the waiting statement.
        PGconn *admin = PQconnectdb((pgTestConnInfo() + QStringLiteral(" dbname=") + conninfo).toUtf8().constData());
        PQclear(PQexec(admin, QByteArray("SELECT pg_terminate_backend(" + QByteArray::number(pid) + ")").constData()));
        PQfinish(admin);
    });
    QElapsedTimer clock;
    clock.start();
    const report::ReportRunResult lost =
        report::ReportBatch::run(report::ReportBatchFilters::parse(kJanuary), out.file(QStringLiteral("rel.pdf")), {});
    administrator.join();
    // With the ledger free again, the second run below has no lock to wait for. Its failure can
    // come only from the lost connection.
    data.stallLedger(false);
    // Bounds the whole first run, including the 300 ms before the session is ended.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(lost.status, report::ReportRunResult::Status::Failed);
    EXPECT_EQ(lost.message, db::ConnectionLost::userText());

    // Until the host hands over a working connection, every run says the same.
    const report::ReportRunResult again =
        report::ReportBatch::run(report::ReportBatchFilters::parse(kJanuary), out.file(QStringLiteral("rel.pdf")), {});
    EXPECT_EQ(again.status, report::ReportRunResult::Status::Failed);
    EXPECT_EQ(again.message, db::ConnectionLost::userText());
    // Neither run may leave a file behind, not even a partial one under the final name.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}
