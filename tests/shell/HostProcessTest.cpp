#include "support/TempDir.h"

#include "hostdb/DemoData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The probe host as a process, over the demo database, with the environment of a machine that has
// no display unless a case gives one.
struct HostProcess : ::testing::Test
{
    TempDir data;
    TempDir out;

    HostProcess() { hostdb::createDemoDatabase(data.path(), 1); }

    QString run(const QString &probe, const QString &mode, const QMap<QString, QString> &extraEnv = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(probe, {mode, QStringLiteral(PLUGIN_PATH), data.path(), pdf()});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the host hangs";
        }
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "the host was killed";
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString pdf() const { return out.file(QStringLiteral("relatorio.pdf")); }
};

const QString noScreen = QStringLiteral("janela=1 Não há tela disponível para mostrar a janela.\n");

} // namespace

TEST_F(HostProcess, WithoutADisplayTheReportGoesToFilesAndWindowsAreRefused)
{
    // No display at all, a display named that cannot be reached, a platform that needs a display
    // or does not exist: all end on the offscreen platform instead of aborting the host.
    const QMap<QString, QString> environments[] = {
        {}, {{"DISPLAY", ":87"}}, {{"QT_QPA_PLATFORM", "xcb"}}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":87"}},
        {{"QT_QPA_PLATFORM", "wayland"}}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, {{"QT_QPA_PLATFORM", "xbc"}},
    };
    for (const auto &env : environments) {
        QFile::remove(pdf());
        const QString output = run(QStringLiteral(PROBE_HOST_PATH), QStringLiteral("plain"), env);
        EXPECT_TRUE(output.contains("dbsync=0 \narquivo=0 \n")) << output.toStdString();
        EXPECT_TRUE(output.contains(noScreen)) << output.toStdString();
        EXPECT_TRUE(output.contains("libexit=0 \n")) << output.toStdString();
        EXPECT_TRUE(QFile::exists(pdf()));
    }
}

// A C host keeps its C locale through load, report and unload, on a pt_BR machine: whether it
// never set one ("C", the C library's default) or took the environment's with C numerics.
TEST_F(HostProcess, TheHostKeepsItsCLocale)
{
    struct Case { const char *mode; const char *numeric; };
    for (const Case &c : {Case{"localidade", "C"}, Case{"localidade-mista", "LC_NUMERIC=C"}}) {
        QMap<QString, QString> env{{"QT_QPA_PLATFORM", "offscreen"}, {"LANG", "pt_BR.UTF-8"}, {"LC_ALL", "pt_BR.UTF-8"}};
        const QString output = run(QStringLiteral(PROBE_HOST_PATH), QString::fromLatin1(c.mode), env);
        static const QRegularExpression lines(QStringLiteral("^antes=(.*)\ncarregada=(.*)\nrelatorio=(.*)\n"
                                                             "descarregada=(.*)\nnumero=(.*)$"),
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = lines.match(output);
        ASSERT_TRUE(m.hasMatch()) << output.toStdString();
        EXPECT_TRUE(m.captured(1).contains(QLatin1String(c.numeric)))
            << m.captured(1).toStdString() << " (pt_BR.UTF-8 missing? bash scripts/install-deps.sh tests)";
        for (int moment = 2; moment <= 4; ++moment)
            EXPECT_EQ(m.captured(moment).toStdString(), m.captured(1).toStdString()) << c.mode << " " << moment;
        EXPECT_EQ(m.captured(5).toStdString(), "0.229");
        EXPECT_TRUE(output.contains("dbsync=0 \narquivo=0 \n")) << output.toStdString();
    }
}

// Two Qt applications cannot live in one process: a host that creates its own after loading the
// library is refused in Portuguese, and still ends cleanly (the library never destroys what Qt now
// takes for the host's application).
TEST_F(HostProcess, AQtHostCreatingItsApplicationAfterTheLoadIsRefusedAndExitsCleanly)
{
    const QString output = run(QStringLiteral(PROBE_HOST_PATH), QStringLiteral("qt-depois"), {{"QT_QPA_PLATFORM", "offscreen"}});
    const QString refusal = QStringLiteral("O programa hospedeiro criou a sua aplicação Qt depois de carregar a biblioteca");
    EXPECT_TRUE(output.contains("dbsync=1 " + refusal)) << output.toStdString();
    EXPECT_TRUE(output.contains("arquivo=1 " + refusal)) << output.toStdString();
    EXPECT_TRUE(output.contains("libexit=0 \n")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(HostProcess, AHostEndingWithoutClosingTheLibraryExitsCleanly)
{
    // No LibExit, no dlclose: the process's exit runs the unload step after Qt's own globals are gone.
    const QString output = run(QStringLiteral(PROBE_HOST_PATH), QStringLiteral("abandona"), {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_TRUE(output.contains("dbsync=0 \narquivo=0 \n")) << output.toStdString();
}

TEST_F(HostProcess, AHostRunningACoreApplicationGetsAStatusForEveryWindow)
{
    const QString output = run(QStringLiteral(PROBE_HOST_PATH), QStringLiteral("core"));
    EXPECT_TRUE(output.contains("dbsync=0 \n")) << output.toStdString();
    EXPECT_TRUE(output.contains("arquivo=1 O programa hospedeiro não permite janelas")) << output.toStdString();
    EXPECT_TRUE(output.contains("janela=1 O programa hospedeiro não permite janelas")) << output.toStdString();
    EXPECT_TRUE(output.contains("libexit=0 \n")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(HostProcess, AnUnreadableTranslationFileNeverHoldsTheLoad)
{
    // The probe copied into a folder of its own, beside a "file" that cannot be read (a folder); the
    // host's own platform can show windows, so a message box during the load would wait for ever.
    TempDir hostFolder;
    const QString probe = hostFolder.file(QStringLiteral("probe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PROBE_HOST_PATH), probe));
    ASSERT_TRUE(QDir(hostFolder.path()).mkdir(QStringLiteral("traducaodevexpress.ini")));
    const QString output = run(probe, QStringLiteral("arquivo"), {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_TRUE(output.contains("dbsync=0 \narquivo=0 \n")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST_F(HostProcess, LoadedAndUnloadedManyTimesTheHostKeepsItsMemoryAndItsConnection)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CYCLE_HOST_PATH),
            {QString::number(CYCLE_COUNT), QStringLiteral(PLUGIN_PATH), data.path(), pdf()});
    ASSERT_TRUE(p.waitForFinished(280000)) << "the cycles hang";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression figures(
        QStringLiteral("residente_apos_o_primeiro=(\\d+) residente_apos_o_ultimo=(\\d+) conexao_inalterada=(\\d)"));
    const QRegularExpressionMatch m = figures.match(output);
    ASSERT_TRUE(m.hasMatch()) << output.toStdString();
    EXPECT_EQ(m.captured(3), "1") << p.readAllStandardError().toStdString();
#ifndef UNDER_SANITIZERS
    const long growthKiB = m.captured(2).toLong() - m.captured(1).toLong();
    EXPECT_LT(growthKiB, 5 * 1024) << output.toStdString();
#endif
    std::printf("%s", qPrintable(output));
}
