/*
 * Checks that a running report can be cancelled, from the wait window on screen or by a request
 * from another thread in batch, and that nothing is left over. The runs block their own thread, so
 * each cancel has to come from elsewhere: a timer fired by the run's event pumping, or a second
 * thread. After a cancel the tests look for open statements, transactions, progress hooks and
 * output files. They then remove the obstacle and run again, to show that the cancel did not
 * outlive its run. The elapsed time text and the pending files are tested on their own.
 */
#include "ScreenFixture.h"

#include "report/screen/BatchCancel.h"
#include "report/screen/ElapsedTime.h"
#include "report/screen/PendingFiles.h"
#include "report/screen/QueryWaitDialog.h"
#include "report/screen/ReportBatch.h"
#include "report/screen/ReportBatchFilters.h"

#include "dataaccess/Database.h"
#include "dataaccess/SqliteBusyWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

db::Connection hostConnection() { return db::Database::byAlias(QStringLiteral("Data_Base"))->connection(); }

// Statements of the connection in the middle of a run, and whether a transaction is left open.
int busyStatements(const db::Connection &c)
{
    // PQisBusy gives 1 while a result is still awaited, and a transaction status other than idle
    // adds another 1. Only 0 means that the connection is free.
    if (PGconn *pg = c.postgres())
        return PQisBusy(pg) + (PQtransactionStatus(pg) == PQTRANS_IDLE ? 0 : 1);
    sqlite3 *h = c.sqlite();
    int busy = 0;
    // Walks all prepared statements of the connection. One counts as busy when it has been stepped
    // but has neither finished nor been reset; a merely prepared one does not count.
    for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        busy += sqlite3_stmt_busy(s) ? 1 : 0;
    // Autocommit is off inside an explicit transaction, so an open one adds 1 even when no
    // statement is running.
    return busy + (sqlite3_get_autocommit(h) ? 0 : 1);
}

// Breaks the running statement off, from outside the run.
void breakOff(const db::Connection &c)
{
    if (PGconn *pg = c.postgres()) {
        // PQgetCancel gives null when the connection is unusable, and there is then nothing to
        // cancel. The cancel object has to be freed separately from the connection.
        if (PGcancel *cancel = PQgetCancel(pg)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
        return;
    }
    // Makes the running statement return with SQLITE_INTERRUPT. SQLite allows this call from
    // another thread as long as the connection stays open.
    sqlite3_interrupt(c.sqlite());
}

void writeFile(const QString &name, const QByteArray &contents)
{
    QFile f(name);
    // ASSERT_TRUE returns from this helper only, not from the calling test, and it requires the
    // helper to return void. The file is closed when f goes out of scope, so its contents can be
    // read as soon as the call returns.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    // A file that cannot be opened reads as empty, which fails a comparison with any expected
    // text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int busyTimeout(sqlite3 *h) { return db::SqliteBusyWait::busyTimeoutMs(h); }

// Acts once on the wait window when it comes up, from inside the run's own event pumping.
class WhenWaitWindowShows
{
public:
    explicit WhenWaitWindowShows(std::function<void(report::QueryWaitDialog *)> act)
    {
        // Looks every 20 ms. The timer fires only while events are processed, so it finds the
        // window from within the blocking call that the test makes next.
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, act = std::move(act)] {
            // The cast gives null both when no modal window is up and when the active one is of
            // another type. Polling goes on in either case.
            auto *wait = qobject_cast<report::QueryWaitDialog *>(QApplication::activeModalWidget());
            if (!wait)
                return;
            // Stopped before acting, because the action may process events itself and a further
            // tick would then act a second time.
            m_poll.stop();
            act(wait);
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

} // namespace

TEST(ElapsedTime, ReadsAsAClock)
{
    // Fractions of a second are cut, not rounded: 7500 ms reads 00:07. 754000 ms is 754 s, or 12
    // min 34 s. 3725000 ms is 3725 s, or 1 h 2 min 5 s, and the hour appears only once there is
    // one. A negative time reads as zero.
    const std::pair<qint64, const char *> cases[] = {
        {0, "Tempo decorrido: 00:00"},       {999, "Tempo decorrido: 00:00"},
        {7500, "Tempo decorrido: 00:07"},    {754000, "Tempo decorrido: 12:34"},
        {3725000, "Tempo decorrido: 1:02:05"}, {-5, "Tempo decorrido: 00:00"},
    };
    for (const auto &[msecs, text] : cases)
        EXPECT_EQ(report::elapsedTimeText(msecs), QString::fromUtf8(text)) << msecs;
}

TEST(PendingFiles, FilesTakeTheirNamesOnlyWhenCommitted)
{
    TempDir out;
    const QString pdf = out.file("rel.pdf"), csv = out.file("rel.csv");
    // An output of an earlier run is already in place, so the test can see whether a failed run
    // touches it.
    writeFile(csv, "anterior");
    {
        report::PendingFiles files;
        // add returns the name to write to for the time being. The file gets the name passed in
        // only on commit.
        writeFile(files.add(pdf), "novo pdf");
        writeFile(files.add(csv), "novo csv");
        // An output that was not asked for has no name, and it gets none back.
        EXPECT_TRUE(files.add({}).isEmpty());
        // Not committed: the run failed halfway.
    }
    // Leaving the block without a commit discarded both new files: no PDF appears, and the older
    // CSV still has its contents.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"rel.csv"});
    EXPECT_EQ(readFile(csv), "anterior");
    {
        report::PendingFiles files;
        writeFile(files.add(pdf), "novo pdf");
        writeFile(files.add(csv), "novo csv");
        // Commit puts the new CSV in place of the existing one, so an occupied name is no
        // obstacle.
        files.commit();
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"rel.csv", "rel.pdf"}));
    EXPECT_EQ(readFile(pdf), "novo pdf");
    EXPECT_EQ(readFile(csv), "novo csv");
}

using QueryCancel = ScreenFixture;

TEST_F(QueryCancel, CancelInTheWaitWindowEndsTheRunSilentlyAndTheScreenRunsAgain)
{
    setDates(QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    // Keeps the query waiting, so that the wait window has time to come up before there is a
    // result.
    data.stallLedger(true);
    QStringList seen;
    WhenWaitWindowShows cancel([&](report::QueryWaitDialog *wait) {
        // Labels come in the order of the window's children: the message first, the elapsed time
        // second. The button text is added last, which gives the three entries checked below.
        for (QLabel *label : wait->findChildren<QLabel *>())
            seen << label->text();
        seen << wait->cancelButton()->text();
        wait->cancelButton()->click();
    });
    // Should the window never come, the statement is broken off so that the test fails, not hangs.
    QTimer::singleShot(60000, [] { breakOff(hostConnection()); });
    visualiza();

    // Stops the test here if the window never came, since the lines below index into the list.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("Consultando o banco de dados…"));
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Tempo decorrido: 00:0"))) << seen[1].toStdString();
    EXPECT_EQ(seen[2], QStringLiteral("Cancelar"));
    // A cancel is the user's own choice, so it is reported neither as a failure nor as a message,
    // and no output is made.
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(busyStatements(hostConnection()), 0);
    // A null pointer here means that the run took its progress hook off the shared database object
    // again.
    EXPECT_EQ(db::Database::byAlias(QStringLiteral("Data_Base"))->statementProgress(), nullptr);

    data.stallLedger(false);
    // The same screen object is used again, so any state left behind by the cancelled run would
    // show.
    visualiza();
    ASSERT_EQ(outputs.size(), 1) << failures.join('\n').toStdString();
    EXPECT_EQ(outputs[0].rows, 1);
}

// Another session holds the staging schema's write lock: the run waits for it (the stand-in's busy
// wait) with the wait window up, saying so, and its "Cancelar" ends the wait without a message.
TEST_F(QueryCancel, TheWaitWindowAlsoWatchesALockWaitAndItsCancelEndsIt)
{
    if (data.onPostgres())
        GTEST_SKIP() << "the busy wait is the SQLite stand-in's";
    setDates(QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"));
    sqlite3 *other = nullptr;
    // Opened directly with SQLite, outside the data layer, so that it counts as a separate session
    // on the same file.
    ASSERT_EQ(sqlite3_open(QDir(data.location()).filePath(QStringLiteral("talvo.db")).toUtf8().constData(), &other),
              SQLITE_OK);
    // EXCLUSIVE takes the lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    QString message;
    WhenWaitWindowShows cancel([&](report::QueryWaitDialog *wait) {
        message = wait->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text();
        wait->cancelButton()->click();
    });
    visualiza();
    // Has to come before the second run below, which would otherwise meet the same lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // A wait that ran out instead would have failed with the locked database's message.
    EXPECT_EQ(message, QStringLiteral("Aguardando o banco de dados, em uso por outra sessão…"));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_EQ(busyTimeout(hostConnection().sqlite()), 10000); // the connection's own wait is back

    visualiza();
    ASSERT_EQ(outputs.size(), 1) << failures.join('\n').toStdString();
}

TEST(BatchCancelRun, ACancelledBatchWritesNothingAndTheNextRunWritesEverything)
{
    ReportFixture data;
    data.exec(QStringLiteral("INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1)"));
    data.add(ReportFixture::Requisicao{});
    // Keeps the batch waiting on the ledger, so that the request after 300 ms finds it still
    // running.
    data.stallLedger(true);
    TempDir out;
    const auto filters = report::ReportBatchFilters::parse("data-inicial=01/01/2026\ndata-final=31/01/2026");
    const QString pdf = out.file("rel.pdf"), csv = out.file("rel.csv"), xlsx = out.file("rel.xlsx");

    // As the host's signal handler would, from outside the run.
    QElapsedTimer clock;
    clock.start();
    // Written by the second thread and read by this one, hence atomic. The delay is measured from
    // the request and not from the start, so the initial 300 ms do not count towards the limit of
    // one second.
    std::atomic<qint64> requestedAt{-1};
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        requestedAt = clock.elapsed();
        report::BatchCancel::request();
    });
    const report::ReportRunResult cancelled = report::ReportBatch::run(filters, pdf, csv, xlsx);
    const qint64 endedAt = clock.elapsed();
    // Joined before any check: destroying a thread that is still joinable ends the whole program.
    signal.join();
    EXPECT_LT(endedAt - requestedAt, 1000) << "ended " << endedAt - requestedAt << " ms after the request";
    EXPECT_EQ(cancelled.status, report::ReportRunResult::Status::Failed);
    EXPECT_EQ(cancelled.message, QStringLiteral("Relatório cancelado."));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty()) << QDir(out.path()).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(busyStatements(hostConnection()), 0);
    EXPECT_EQ(db::Database::byAlias(QStringLiteral("Data_Base"))->statementProgress(), nullptr);

    data.stallLedger(false);
    // Same filters and file names as before. The earlier request must have been used up, or this
    // run would be cancelled too.
    const report::ReportRunResult written = report::ReportBatch::run(filters, pdf, csv, xlsx);
    EXPECT_EQ(written.status, report::ReportRunResult::Status::Written) << written.message.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name), (QStringList{"rel.csv", "rel.pdf", "rel.xlsx"}));
}
