// The README's minimal hosts, one per route, built from the README's own text and run as an
// integrator would run them.

#include "support/PgTestServer.h"
#include "support/TempDir.h"

#include "hostdb/DemoData.h"
#include "hostpg/PgDemoData.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs one host with the two libraries, its database (a folder or a conninfo) and the PDF path,
// and returns its standard output. A hang or non-zero exit is recorded without ending the test, so
// the output is still compared.
QString runHost(const QString &host, const QString &database, const QString &pdf)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(host, {QStringLiteral(PLUGIN_PATH), QStringLiteral(SERVIDOR_PATH), database, pdf});
    if (!p.waitForFinished(120000)) {
        p.kill();
        // Collects the killed process, so that its output can be read below.
        p.waitForFinished();
        ADD_FAILURE() << "the host hangs";
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The space before the line end is part of the comparison.
const QString written = QStringLiteral("status=0 \n");

} // namespace

TEST(ReadmeHosts, TheSqliteHostWritesTheReport)
{
    TempDir data, out;
    hostdb::createDemoDatabase(data.path(), 1);
    const QString pdf = out.file(QStringLiteral("relatorio.pdf"));
    EXPECT_EQ(runHost(QStringLiteral(README_SQLITE_HOST), data.path(), pdf), written);
    // A missing file has size 0 in Qt, so this one check covers an absent PDF as well as a nearly
    // empty one.
    EXPECT_GT(QFile(pdf).size(), 1000);
}

TEST(ReadmeHosts, ThePostgresHostWritesTheReport)
{
    if (pgTestConnInfo().isEmpty())
        GTEST_SKIP() << "no PostgreSQL cluster (TALVO_PG_TEST_CONNINFO)";
    // Must live until the host has finished, since the host connects to it by its conninfo.
    PgTestDatabase database;
    hostpg::createDemoDatabase(database.connInfo(), 1);
    TempDir out;
    const QString pdf = out.file(QStringLiteral("relatorio.pdf"));
    EXPECT_EQ(runHost(QStringLiteral(README_PG_HOST), database.connInfo(), pdf), written);
    EXPECT_GT(QFile(pdf).size(), 1000);
}
