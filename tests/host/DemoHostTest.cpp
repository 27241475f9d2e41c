#include "support/HostDbFixture.h"

#include <QProcess>

namespace {
struct HostRun
{
    int status;
    QString out;
    QString err;
};

HostRun demoHost(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DEMO_HOST), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

TEST(DemoHost, BindsTheLibraryToItsSessionAndHandsOverTheParameterRows)
{
    TempDir dir;
    const QString db = dir.file(QStringLiteral("erp"));
    ASSERT_EQ(demoHost({QStringLiteral("--init-db"), db}).status, 0);
    const HostRun run = demoHost({QStringLiteral("--db"), db, QStringLiteral("--usuario"), QStringLiteral("ANA.SILVA"),
                              QStringLiteral("--check")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ANA.SILVA")));

    sqlite3 *check = hostdb::openSession(db, QStringLiteral("SYSTEM"));
    EXPECT_EQ(HostDbFixture::scalarOn(check, QStringLiteral("SELECT count(*) FROM TALVO.talvo_session WHERE name LIKE '*BDE*%'")), "0")
        << "the library took the marked rows over";
    hostdb::closeSession(check);
}

TEST(DemoHost, BadInputGetsOneClearError)
{
    TempDir dir;
    struct Case { QStringList arguments; int status; QString mentions; };
    const Case cases[] = {
        {{QStringLiteral("--db"), dir.file(QStringLiteral("nada")), QStringLiteral("--usuario"), QStringLiteral("X"),
          QStringLiteral("--check")}, 1, QStringLiteral("nada")},
        {{QStringLiteral("--db")}, 2, QStringLiteral("--db")},
        {{QStringLiteral("--opcao-estranha")}, 2, QStringLiteral("--opcao-estranha")},
    };
    for (const Case &c : cases) {
        const HostRun run = demoHost(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
    }
}

// Without --plugin the host in the build tree finds the plug-in built beside it; both name the
// version the build was given.
TEST(DemoHost, VersionNamesTheHostsAndThePluginsVersionAndWhereThePluginLies)
{
    const HostRun run = demoHost({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ERP de demonstração " PROJECT_VERSION));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Biblioteca Consumo por Objeto de Custo " PROJECT_VERSION " (")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/lib/librconsumoobjetocusto.so)"))) << lines[1].toStdString();

    TempDir dir;
    const HostRun missing = demoHost({QStringLiteral("--version"), QStringLiteral("--plugin"), dir.file(QStringLiteral("nada.so"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("nada.so"))) << missing.err.toStdString();
}
