/*
 * Covers the data module when it logs in with its own settings instead of adopting a host session.
 * Constructing it leaves the connection closed; the first query, made here through GetUsuario or
 * GetEmpresa, logs in, enables the role and sets the session's company. Those routines are not
 * handed the module, so each test keeps it under a local QObject whose destruction ends it before
 * the next case begins. The last test covers the translation file, which is read during
 * construction and needs no database.
 */
#include "shell/U_Datamodule_Library.h"

#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "hostdb/HostDatabase.h"
#include "shared/U_TALVO.h"

#include "support/HostDbFixture.h"

#include <QDir>
#include <QFile>

namespace {

// A host database with a login and a role password for the library's own login.
struct OwnLoginFixture : ::testing::Test
{
    TempDir dir;
    DeploymentSettings settings;
    OwnLoginFixture()
    {
        // The passwords and companies are stored by an administrator session that is closed again,
        // so the module's login is the one under test. The same two passwords go into settings;
        // tests that need a failure change a copy.
        hostdb::createSchema(dir.path());
        sqlite3 *admin = hostdb::openSession(dir.path(), QStringLiteral("SYSTEM"));
        hostdb::setLoginPassword(admin, QStringLiteral("RELATORIO"), QStringLiteral("s3nha-do-relatorio"));
        hostdb::setRolePassword(admin, QStringLiteral("TALVO_USER"), QStringLiteral("PAPEL1234567890ABCDEFGHIJKLMN"));
        HostDbFixture::execOn(admin, QStringLiteral("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                                    "VALUES (1, 'Um'), (4, 'Quatro')"));
        hostdb::closeSession(admin);
        settings.serverName = dir.path();
        settings.userName = QStringLiteral("RELATORIO");
        settings.password = QStringLiteral("s3nha-do-relatorio");
        settings.rolePassword = QStringLiteral("PAPEL1234567890ABCDEFGHIJKLMN");
    }
};

// Returns the text of the failure, or empty text if the step succeeds. Callers looking for words
// that must be absent first check that the text is not empty, since a step that never failed would
// otherwise pass.
QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const db::DatabaseError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST_F(OwnLoginFixture, FirstQueryLogsInAndRunsTheAfterLoginSteps)
{
    QObject owner;
    // The owner deletes the module when it leaves scope; there is no delete to match this new.
    auto *module = new TDataModule_Library(&owner, {}, settings);
    EXPECT_EQ(module->Database1->state(), db::Database::State::Closed);
    // Any query would do here: it is the first use of the connection, and so triggers the login.
    EXPECT_EQ(GetUsuario(), QStringLiteral("RELATORIO"));
    EXPECT_EQ(module->Database1->state(), db::Database::State::OwnLogin);
    // Taken after the first query, because until then the connection is closed.
    sqlite3 *own = module->Database1->handle();
    EXPECT_EQ(hostdb::enabledRoles(own), QStringList{QStringLiteral("TALVO_USER")});
    EXPECT_EQ(hostdb::nlsParameterCalls(own), 1);
    EXPECT_EQ(GetEmpresa(), 1) << "DEFAULT COMPANY of the design parameters";
}

TEST_F(OwnLoginFixture, DefaultCompanyComesFromTheParametersOrIsOne)
{
    struct Case { QStringList extra; int company; };
    // With a repeated name the first line wins, so 4 followed by 1 gives 4. Text that is no number
    // and a missing line both fall back to 1.
    const Case cases[] = {{{QStringLiteral("DEFAULT COMPANY=4"), QStringLiteral("DEFAULT COMPANY=1")}, 4},
                          {{QStringLiteral("DEFAULT COMPANY=abc")}, 1},
                          {{}, 1}};
    for (const Case &c : cases) {
        QObject owner;
        auto *module = new TDataModule_Library(&owner, {}, settings);
        // setParams receives a complete list, so the login lines are repeated beside the case's
        // own. It has to run before GetEmpresa, whose query performs the login.
        QStringList lines{QStringLiteral("SERVER NAME=") + settings.serverName, QStringLiteral("USER NAME=RELATORIO"),
                          QStringLiteral("PASSWORD=s3nha-do-relatorio")};
        module->Database1->setParams(db::ParamList(lines + c.extra));
        EXPECT_EQ(GetEmpresa(), c.company) << c.extra.join(',').toStdString();
    }
}

TEST_F(OwnLoginFixture, WrongSecretsFailWithoutShowingThem)
{
    {
        QObject owner;
        DeploymentSettings wrong = settings;
        wrong.password = QStringLiteral("senha-errada-XYZ");
        // The module is not kept in a variable because GetUsuario reaches it without one; the
        // owner still deletes it at the end of the block.
        new TDataModule_Library(&owner, {}, wrong);
        const QString message = failureOf([] { GetUsuario(); });
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(QStringLiteral("senha-errada-XYZ"))) << message.toStdString();
    }
    {
        QObject owner;
        DeploymentSettings wrong = settings;
        wrong.rolePassword = QStringLiteral("PAPELERRADO");
        auto *module = new TDataModule_Library(&owner, {}, wrong);
        const QString message = failureOf([] { GetUsuario(); });
        EXPECT_FALSE(message.isEmpty());
        EXPECT_FALSE(message.contains(QStringLiteral("PAPELERRADO"))) << message.toStdString();
        // The login itself succeeded and only enabling the role failed, so the state is OwnLogin
        // although the query threw.
        EXPECT_EQ(module->Database1->state(), db::Database::State::OwnLogin) << "the connection stays open";
    }
    {
        QObject owner;
        DeploymentSettings nowhere = settings;
        nowhere.serverName = dir.file(QStringLiteral("nao-existe"));
        new TDataModule_Library(&owner, {}, nowhere);
        // Unlike the passwords, the server's name is expected in the message, so that a wrong
        // location can be recognised.
        EXPECT_TRUE(failureOf([] { GetUsuario(); }).contains(QStringLiteral("nao-existe")));
    }
}

TEST(DataModule, OwnLoginWithoutSettingsNamesWhatIsMissing)
{
    // Only what is absent may be named. With just serverName set, the message must contain
    // TALVO_USER_NAME and must not contain TALVO_SERVER_NAME.
    const struct { DeploymentSettings settings; QStringList named; QStringList notNamed; } cases[] = {
        {{}, {"TALVO_SERVER_NAME", "ServerName", "TALVO_USER_NAME", "UserName", "talvo-conexao.ini"}, {}},
        {{.serverName = QStringLiteral("/srv/talvo")}, {"TALVO_USER_NAME"}, {"TALVO_SERVER_NAME"}},
        {{.userName = QStringLiteral("RELATORIO")}, {"TALVO_SERVER_NAME"}, {"TALVO_USER_NAME"}},
    };
    for (const auto &c : cases) {
        QObject owner;
        new TDataModule_Library(&owner, {}, c.settings);
        const QString message = failureOf([] { GetUsuario(); });
        for (const QString &name : c.named)
            EXPECT_TRUE(message.contains(name)) << message.toStdString();
        for (const QString &name : c.notNamed)
            EXPECT_FALSE(message.contains(name)) << message.toStdString();
    }
}

TEST(DataModule, TranslationFileBesideTheExecutable)
{
    const QString path = TDataModule_Library::translationFilePath();
    // The test creates and removes a real entry at this path, so it stops at once if something is
    // already there.
    ASSERT_FALSE(QFile::exists(path));
    {
        QObject owner;
        int shown = 0;
        // The callback counts reported errors. A missing file is an ordinary case: the localizer
        // stays inactive and nothing is reported.
        auto *module = new TDataModule_Library(&owner, [&](std::exception_ptr) { ++shown; }, {});
        EXPECT_FALSE(module->cxLocalizer->active());
        EXPECT_EQ(shown, 0);
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The same key stands in both sections with different values, and the English one comes
        // first. Getting Confirmar therefore shows that the section was respected.
        file.write("[Ingles]\nsBotaoOk=OK\n[Portugues]\nsBotaoOk=Confirmar\n");
        // Closing writes out the buffered text before the module reads the file.
        file.close();
        QObject owner;
        auto *module = new TDataModule_Library(&owner, {}, {});
        EXPECT_TRUE(module->cxLocalizer->active());
        EXPECT_EQ(module->cxLocalizer->text(QStringLiteral("sBotaoOk"), QStringLiteral("?")), QStringLiteral("Confirmar"));
        // The path must be free again, because the next block creates a folder with the same name.
        QFile::remove(path);
    }
    {
        // A file that exists but cannot be read: reported, localizer inactive, module still made.
        ASSERT_TRUE(QDir().mkpath(path));
        QObject owner;
        int shown = 0;
        auto *module = new TDataModule_Library(&owner, [&](std::exception_ptr) { ++shown; }, {});
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(module->cxLocalizer->active());
        EXPECT_NE(module->Database1, nullptr);
        // Removed so that the check at the top of this test holds on the next run.
        QDir().rmdir(path);
    }
}
