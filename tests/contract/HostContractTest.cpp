// What a host the project did not write meets, seen from plain C hosts of our own: the contract
// probe, and the README's minimal hosts as an integrator copies them.

#include "support/PgTestServer.h"
#include "support/TempDir.h"

#include "hostdb/DemoData.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The exit code and standard output of a finished host; standard error is used only in run()'s
// failure message.
struct HostRun
{
    int exitCode = -1;
    QString out;
};

// Runs a program to its end and returns what it printed. A hang, a kill or a non-zero exit is
// recorded as a non-fatal failure, so the caller still compares the output and the report shows
// how far the host got.
HostRun run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt then needs no display, so the hosts also run on a machine without a screen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // Two minutes at most. After the kill, the second wait collects the process, so that its exit
    // status and output can be read below.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "the host hangs";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the host was killed";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// Puts the mode first and the two library paths after it, the order the probe's main expects, then
// the mode's own arguments. The exit code is already checked in run(), so only the text is
// returned.
QString probe(const QString &mode, const QStringList &arguments)
{
    return run(QStringLiteral(CONTRACT_PROBE_PATH),
               QStringList{mode, QStringLiteral(PLUGIN_PATH), QStringLiteral(SERVIDOR_PATH)} + arguments)
        .out;
}

// Everything in a folder, temporary files too.
QStringList filesIn(const QString &dir)
{
    // Hidden files are listed so that a leftover whose name begins with a dot is seen too; sorting
    // by name lets the result be compared with a fixed list.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The demo database is built once and shared by the suite's tests, while `out` belongs to one
// test, so a file written by one cannot satisfy another's check.
struct HostContract : ::testing::Test
{
    // Static because gtest creates a new fixture object for each test, and a pointer so that the
    // folder is made in SetUpTestSuite and not at program start.
    static inline TempDir *data = nullptr;
    TempDir out;

    static void SetUpTestSuite()
    {
        data = new TempDir;
        hostdb::createDemoDatabase(data->path(), 1);
    }
    static void TearDownTestSuite()
    {
        delete data;
        data = nullptr;
    }
};

// Compared letter for letter with what both the C probe and the Python host print, so a change to
// the library's wording must be made here too.
const QString wrongThread = QStringLiteral(
    "A biblioteca só pode ser chamada na thread que a carregou (a thread da interface do programa); "
    "esta chamada veio de outra thread e foi recusada.");

} // namespace

// Two other threads ask for the report at the same time and are both refused; then the loading
// thread asks for the same file and gets it. The refusals must not spoil the session for the third
// call.
TEST_F(HostContract, OnlyTheThreadThatLoadedTheLibraryIsServed)
{
    const QString pdf = out.file(QStringLiteral("r.pdf"));
    // The single arg() fills both places marked %1.
    EXPECT_EQ(probe(QStringLiteral("threads"), {data->path(), pdf}),
              QStringLiteral("dbsync=0\n"
                             "outra-thread=1 %1\n"
                             "outra-thread=1 %1\n"
                             "mesma-thread=0 \n"
                             "libexit=0\n")
                  .arg(wrongThread));
    // Only the accepted call can have written it, since the other two returned 1.
    EXPECT_TRUE(QFile::exists(pdf));
}

// Each refusal has its own message, and the open handle is accepted between them, which shows that
// earlier refusals leave the library usable. The space after "aberta=0" belongs to the text: the
// probe prints the status, a space and the message, here empty.
TEST_F(HostContract, WrongHandlesAreRefusedWithAMessage)
{
    const QString text = probe(QStringLiteral("handles"), {data->path()});
    EXPECT_EQ(text,
              QStringLiteral(
                  "nula=1 DBSync recebeu uma conexão nula: informe a conexão SQLite (sqlite3*) aberta.\n"
                  "nula-pg=1 DBSyncPg recebeu uma conexão nula: informe a conexão PostgreSQL (PGconn*) aberta.\n"
                  "sqlite-em-pg=1 DBSyncPg recebeu uma conexão SQLite: uma conexão sqlite3* vai para DBSync.\n"
                  "aberta=0 \n"
                  "fechada=1 DBSync recebeu uma conexão SQLite fechada ou inválida: informe a conexão aberta, que "
                  "deve continuar aberta até LibExit ou o próximo DBSync.\n"
                  "libexit=0\n"));
}

TEST_F(HostContract, AFileNameOrFilterThatIsNotUtf8IsRefusedAndNothingIsWritten)
{
    EXPECT_EQ(probe(QStringLiteral("utf8"), {data->path(), out.path()}),
              QStringLiteral("dbsync=0\n"
                             "latin1=1 O nome do arquivo PDF não é um texto UTF-8 válido; a biblioteca recebe textos "
                             "e caminhos de arquivo em UTF-8.\n"
                             "filtros-latin1=1 O texto dos filtros não é um texto UTF-8 válido; a biblioteca recebe textos "
                             "e caminhos de arquivo em UTF-8.\n"
                             "libexit=0\n"));
    // Both refused calls named a target in this folder, so an empty listing proves that they
    // stopped before creating anything.
    EXPECT_EQ(filesIn(out.path()), QStringList());
}

// A cancel at any moment of a long run (the query, the pagination, the PDF, the workbook, the CSV)
// ends it with the message, no file of its own left, and the earlier files as they were. The moments
// are fractions of an uncancelled run's length; how soon after the request the run returns is
// printed, not asserted.
TEST_F(HostContract, ACancelAtAnyStageLeavesTheEarlierFiles)
{
    const QString pdf = out.file(QStringLiteral("r.pdf"));
    const QString xlsx = out.file(QStringLiteral("r.xlsx"));
    const QString csv = out.file(QStringLiteral("r.csv"));
    // Separated by ';' to travel as one argument; the probe turns each ';' into a line end before
    // the call.
    const QString yearAnalytic = QStringLiteral("data-inicial=01/01/2026;data-final=31/12/2026;detalhes=1;grafico=S");
    const auto cancelAfter = [&](int delayMs) {
        return probe(QStringLiteral("cancel"),
                     {data->path(), pdf, xlsx, csv, yearAnalytic, QString::number(delayMs)});
    };
    // A negative delay starts no cancelling thread, so this run gives the full length.
    const QString whole = cancelAfter(-1);
    // Fatal, because the delays below mean nothing without a completed run to measure.
    ASSERT_TRUE(whole.contains(QStringLiteral("status=0 \n"))) << whole.toStdString();
    // Takes what follows "duracao-ms=" up to the line end: "duracao-ms=4000" gives 4000.
    const int length = whole.section(QStringLiteral("duracao-ms="), 1).section(u'\n', 0, 0).toInt();
    std::printf("the whole run: %d ms\n", length);

    // The full run left real reports here. Known bytes in their place make a partial or complete
    // overwrite by a cancelled run visible.
    for (const QString &file : {pdf, xlsx, csv}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    // For a run of 4000 ms the delays are 0, 400, 1000, 1600 and 2200 ms. A fraction close to 1
    // could let a slightly faster run finish before its cancel.
    for (double fraction : {0.0, 0.1, 0.25, 0.4, 0.55}) {
        SCOPED_TRACE(fraction);
        const QString text = cancelAfter(int(fraction * length));
        EXPECT_TRUE(text.contains(QStringLiteral("status=1 Relatório cancelado.\n"))) << text.toStdString();
        std::printf("cancel at %.0f%% of the run: returned %s ms after the request\n", fraction * 100,
                    qPrintable(text.section(QStringLiteral("demora-ms="), 1).section(u'\n', 0, 0)));
        // Exactly the three earlier files: a temporary file left by the cancelled run would add a
        // fourth name.
        EXPECT_EQ(filesIn(out.path()), (QStringList{QStringLiteral("r.csv"), QStringLiteral("r.pdf"),
                                                    QStringLiteral("r.xlsx")}));
        for (const QString &file : {pdf, xlsx, csv}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior")) << file.toStdString();
        }
    }
}

// The same contract from another language: Python's ctypes, the route an integrator of a scripted
// host takes.
TEST_F(HostContract, APythonHostThroughCtypesMeetsTheSameContract)
{
#ifdef UNDER_SANITIZERS
    GTEST_SKIP() << "the interpreter does not carry the sanitizers' runtime the plug-in needs";
#endif
    const QString pdf = out.file(QStringLiteral("r.pdf"));
    const HostRun python = run(QStringLiteral(PYTHON_PATH),
                           {QStringLiteral(PYTHON_PROBE_PATH), QStringLiteral(PLUGIN_PATH),
                            QStringLiteral(SERVIDOR_PATH), data->path(), pdf});
    // The empty message is read on the loading thread after the refusals elsewhere, so one
    // thread's error must not show up in another. A refused period has status 2, unlike the 1 of a
    // wrong thread.
    EXPECT_EQ(python.out, QStringLiteral("dbsync=0 \n"
                                         "outra-thread=1 %1\n"
                                         "mensagem-desta-thread=''\n"
                                         "recusado=2 Data Inicial não pode ser maior que Data Final!\n"
                                         "gravado=0 \n"
                                         "libexit=0\n")
                              .arg(wrongThread));
    EXPECT_TRUE(QFile::exists(pdf));
}

// The order of the probe's calls matters: the session is tried before the demo server has prepared
// it, then again afterwards, when the same connection is accepted.
TEST(HostContractPg, ASessionWithoutItsUserAndWrongHandlesAreRefused)
{
    // Checked before PgTestDatabase is built, which needs the cluster.
    if (pgTestConnInfo().isEmpty())
        GTEST_SKIP() << "no PostgreSQL cluster (TALVO_PG_TEST_CONNINFO)";
    PgTestDatabase database;
    hostpg::createSchema(database.connInfo());
    EXPECT_EQ(probe(QStringLiteral("pg"), {database.connInfo()}),
              QStringLiteral(
                  "sem-usuario=1 A sessão do PostgreSQL não informa o usuário do sistema: antes de DBSyncPg, a "
                  "sessão deve definir talvo.usuario com o login do usuário (set_config('talvo.usuario', login, "
                  "false)).\n"
                  "pg-em-sqlite=1 DBSync recebeu uma conexão PostgreSQL: uma conexão da libpq (PGconn*) vai para "
                  "DBSyncPg.\n"
                  "aberta=0 \n"
                  "sem-servidor=1 DBSyncPg recebeu uma conexão PostgreSQL fechada ou inválida: informe a conexão "
                  "aberta, que deve continuar aberta até LibExit ou o próximo DBSyncPg.\n"
                  "libexit=0\n"));
}
