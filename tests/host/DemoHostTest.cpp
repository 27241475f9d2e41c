/*
 * Runs the demo host as a child process and judges it by its exit code, standard output and
 * standard error. Most tests go through demoHost(), which fixes the display environment and
 * returns all three in a HostRun; the help test starts its own process because it also varies the
 * program path. Tests that need a database first create one with --init-db in a temporary folder
 * of their own. The paths of the executable and the man page, and the expected version, come in as
 * macros.
 */
#include "support/HostDbFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {
// The result of one finished run, with both streams decoded as UTF-8 so that accented Portuguese
// messages can be compared.
struct HostRun
{
    int status;
    QString out;
    QString err;
};

// Offscreen unless `withoutDisplay`: then as a machine without any display (and no runtime folder).
HostRun demoHost(const QStringList &arguments, bool withoutDisplay = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // This has to follow the insert above: it also removes the offscreen setting, so Qt is left to
    // choose a platform with no display to be found.
    if (withoutDisplay)
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DEMO_HOST), arguments);
    // A host that hangs is reported after 60 seconds instead of blocking the suite. EXPECT is used
    // because ASSERT does not compile in a function that returns a value.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

TEST(DemoHost, BindsTheLibraryToItsSessionAndHandsOverTheParameterRows)
{
    TempDir dir;
    const QString db = dir.file(QStringLiteral("erp"));
    // Without the database the checks below would say nothing about the host, so a failure here
    // ends the test.
    ASSERT_EQ(demoHost({QStringLiteral("--init-db"), db}).status, 0);
    const HostRun run = demoHost({QStringLiteral("--db"), db, QStringLiteral("--usuario"), QStringLiteral("ANA.SILVA"),
                              QStringLiteral("--check")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ANA.SILVA")));

    // A second session, opened directly on the same database, looks at what the host's run left
    // behind. In LIKE the asterisks are ordinary characters and only the final % is a wildcard, so
    // the query counts names that begin with *BDE*.
    sqlite3 *check = hostdb::openSession(db, QStringLiteral("SYSTEM"));
    EXPECT_EQ(HostDbFixture::scalarOn(check, QStringLiteral("SELECT count(*) FROM TALVO.talvo_session WHERE name LIKE '*BDE*%'")), "0")
        << "the library took the marked rows over";
    // This session was opened by hand rather than through a fixture, so the test has to close it
    // itself.
    hostdb::closeSession(check);
}

// Never an abort, with a display or without: the usage on request, one Portuguese line and the
// usage for a wrong command line (2), one Portuguese line for what cannot be done (1), and none of
// Qt's English diagnostics.
TEST(DemoHost, BadInputGetsOneClearError)
{
    TempDir dir;
    const QString db = dir.file(QStringLiteral("erp"));
    ASSERT_EQ(demoHost({QStringLiteral("--init-db"), db}).status, 0);
    struct Case { QStringList arguments; int status; QString mentions; };
    const Case cases[] = {
        {{QStringLiteral("--db"), dir.file(QStringLiteral("nada")), QStringLiteral("--usuario"), QStringLiteral("X"),
          QStringLiteral("--check")}, 1, QStringLiteral("nada")},
        {{QStringLiteral("--db")}, 2, QStringLiteral("Falta o valor de --db.")},
        {{QStringLiteral("--opcao-estranha")}, 2, QStringLiteral("Opção desconhecida: --opcao-estranha")},
        {{}, 2, QStringLiteral("Informe --db")},
        {{QStringLiteral("--db"), db, QStringLiteral("--usuario"), QStringLiteral("ANA.SILVA"), QStringLiteral("--relatorio-pdf")},
         2, QStringLiteral("Falta o valor de --relatorio-pdf.")},
        {{QStringLiteral("--db"), db, QStringLiteral("--usuario"), QStringLiteral("ANA.SILVA"), QStringLiteral("--familia"),
          QStringLiteral("1")}, 2, QStringLiteral("exigem --relatorio-pdf ou --relatorio-xlsx")},
        {{QStringLiteral("--db"), db, QStringLiteral("--usuario"), QStringLiteral("ANA.SILVA")}, 1,
         QStringLiteral("Não há tela disponível")},
    };
    // Each command line runs under both environments, because an error message must not depend on
    // whether a display exists.
    for (const bool withoutDisplay : {false, true})
        for (const Case &c : cases) {
            // The last case has a complete and valid command line and fails only for want of a
            // display, so it makes sense only in the second round. It is recognised by its
            // expected message, which has to keep this beginning.
            if (c.status == 1 && c.mentions.startsWith(QStringLiteral("Não há tela")) && !withoutDisplay)
                continue; // offscreen, the window would open
            const HostRun run = demoHost(c.arguments, withoutDisplay);
            const std::string what = c.arguments.join(' ').toStdString() + (withoutDisplay ? " (sem tela)" : "");
            EXPECT_EQ(run.status, c.status) << what << "\n" << run.err.toStdString();
            EXPECT_TRUE(run.err.startsWith(c.mentions) || run.err.contains(c.mentions)) << run.err.toStdString();
            // Comparing the two conditions checks both directions: the usage must appear with
            // status 2 and must be absent with status 1.
            EXPECT_EQ(run.err.contains(QStringLiteral("Uso: demo_host")), c.status == 2) << what;
            static const QRegularExpression qtDiagnostic(QStringLiteral("QStandardPaths|qt\\.qpa|This plugin|No such plugin"));
            EXPECT_FALSE(run.err.contains(qtDiagnostic))
                << what << "\n" << run.err.toStdString();
        }
}

TEST(DemoHost, HelpPrintsTheUsageNamingTheProgramAsInvoked)
{
    TempDir dir;
    const QString alias = dir.file(QStringLiteral("rconsumoobjetocusto-demo"));
    // A symbolic link gives the same executable a second name, which shows whether the usage takes
    // the name from the invocation or has it built in.
    ASSERT_TRUE(QFile::link(QStringLiteral(DEMO_HOST), alias));
    for (const QString &program : {QStringLiteral(DEMO_HOST), alias})
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Help has to work with neither a display nor a platform named, so both variables are
            // taken out of the inherited environment.
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            p.setProcessEnvironment(env);
            p.start(program, {option});
            ASSERT_TRUE(p.waitForFinished(30000));
            // An exit code means nothing after a crash, so a normal exit is checked as well.
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 0);
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(out.startsWith(QStringLiteral("Uso: ") + QFileInfo(program).fileName() + QStringLiteral(" --db")))
                << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("--relatorio-xlsx")) && out.contains(QStringLiteral("--grafico")));
            EXPECT_TRUE(p.readAllStandardError().isEmpty());
        }
}

// The man page names every option the usage names (in man's escaped form, "\-\-db").
TEST(DemoHost, TheManPageListsEveryOptionAndFilter)
{
    QFile man(QStringLiteral(MAN_PAGE));
    ASSERT_TRUE(man.open(QIODevice::ReadOnly));
    // Undoing man's escaping turns "\-\-db" into "--db", so the names can be searched for exactly
    // as the usage prints them.
    const QString page = QString::fromUtf8(man.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const HostRun help = demoHost({QStringLiteral("--help")});
    // The lookbehind refuses a dash that follows a word character or another dash. In
    // "--relatorio-pdf" the match therefore starts at the first dash and takes the whole name, and
    // "-pdf" is not found as an option of its own.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
    int options = 0;
    // The counter advances with each match, so an option that the usage mentions twice counts
    // twice.
    for (auto it = option.globalMatch(help.out); it.hasNext(); ++options) {
        const QString name = it.next().captured();
        EXPECT_TRUE(page.contains(name)) << name.toStdString();
    }
    // With empty help output the loop would check nothing and the test would pass, so a minimum
    // number of matches is required.
    EXPECT_GT(options, 30);
}

// Without --plugin the host in the build tree finds the plug-in built beside it; both name the
// version the build was given.
TEST(DemoHost, VersionNamesTheHostsAndThePluginsVersionAndWhereThePluginLies)
{
    const HostRun run = demoHost({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The lines are indexed below, so a different number of them has to stop the test here.
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ERP de demonstração " PROJECT_VERSION));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Biblioteca Consumo por Objeto de Custo " PROJECT_VERSION " (")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/lib/librconsumoobjetocusto.so)"))) << lines[1].toStdString();

    TempDir dir;
    // An explicit --plugin path is not replaced by the plug-in in the build tree: if the file is
    // missing, even --version fails with status 1 and names it.
    const HostRun missing = demoHost({QStringLiteral("--version"), QStringLiteral("--plugin"), dir.file(QStringLiteral("nada.so"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("nada.so"))) << missing.err.toStdString();
}
