/*
 * Checks logging in with a password and enabling a role with one. SetUp gives two logins the same
 * password and the role a different one, through an administrator session that the tests later use
 * to read the stored credentials. Failed attempts are judged by their Oracle-style error code and
 * by what the message must not repeat.
 */
#include "HostDbFixture.h"

namespace {
const QString kSenha = QStringLiteral("Segredo-De-Teste-42");
const QString kSenhaPapel = QStringLiteral("K7Q2M9X4R1T8B5W3Z6N0P2L4J8H1C");
} // namespace

class CredentialsTest : public HostDbFixture
{
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        sqlite3 *admin = open(QStringLiteral("SYSTEM"));
        // This name is given in lower case while the tests look it up as ANA.SILVA, so storing it
        // has to fold the case.
        hostdb::setLoginPassword(admin, QStringLiteral("ana.silva"), kSenha);
        hostdb::setLoginPassword(admin, QStringLiteral("BRUNO.COSTA"), kSenha);
        hostdb::setRolePassword(admin, QStringLiteral("TALVO_USER"), kSenhaPapel);
        db = admin;
    }

    // Returns the message of a refused login, or an empty string on success. A successful session
    // is appended to the fixture's list, so the caller finds it as sessions.last().
    QString loginError(const QString &user, const QString &password)
    {
        try {
            sessions.append(hostdb::login(temp.path(), user, password));
        } catch (const hostdb::HostDbError &e) {
            return e.message();
        }
        return {};
    }

    // The administrator session from SetUp, also held in the fixture's list.
    sqlite3 *db = nullptr;
};

TEST_F(CredentialsTest, RightPasswordLogsInAsThatUser)
{
    ASSERT_EQ(loginError(QStringLiteral("Ana.Silva"), kSenha), QString());
    EXPECT_EQ(scalar(sessions.last(), "SELECT USER()").toString(), QStringLiteral("ANA.SILVA"));
}

TEST_F(CredentialsTest, WrongPasswordOrUnknownLoginIsRefusedWithoutTheSecret)
{
    const QString wrong = QStringLiteral("tentativa-Errada-123");
    // A wrong password and an unknown name must both give ORA-01017, so the code does not reveal
    // which logins exist.
    for (const QString &user : {QStringLiteral("ANA.SILVA"), QStringLiteral("NINGUEM")}) {
        const QString message = loginError(user, wrong);
        EXPECT_TRUE(message.startsWith(QStringLiteral("ORA-01017"))) << message.toStdString();
        EXPECT_FALSE(message.contains(wrong));
        EXPECT_FALSE(message.contains(kSenha));
    }
    EXPECT_FALSE(loginError(QStringLiteral("ANA.SILVA"), kSenha.toLower()).isEmpty()); // passwords are case-sensitive
}

TEST_F(CredentialsTest, StoredHashesAreSaltedAndNeverTheClearText)
{
    const QByteArray anaHash = scalar(db, "SELECT HASH FROM TALVO.CREDENCIAL WHERE NOME = 'ANA.SILVA'").toByteArray();
    const QByteArray brunoHash = scalar(db, "SELECT HASH FROM TALVO.CREDENCIAL WHERE NOME = 'BRUNO.COSTA'").toByteArray();
    ASSERT_FALSE(anaHash.isEmpty());
    EXPECT_NE(anaHash, brunoHash); // same password, different salts
    // instr returns a position, and any position above 0 counts as true, so a row is counted if
    // the role password appears in clear in any of the three columns.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM TALVO.CREDENCIAL WHERE instr(HASH, '%1') OR instr(SAL, '%1')"
                                        " OR instr(NOME, '%1')").arg(kSenhaPapel)).toInt(), 0);
    EXPECT_FALSE(anaHash.contains(kSenha.toUtf8()));
}

TEST_F(CredentialsTest, RoleIsEnabledOnlyWithItsPassword)
{
    sqlite3 *session = open();
    char *message = nullptr;
    // The quotes make TALVO.SET_ROLE a single function name containing a dot, because SQLite
    // functions do not belong to a schema.
    const QByteArray wrong = "SELECT \"TALVO.SET_ROLE\"('TALVO_USER', 'SENHAERRADA0000000000000000000')";
    ASSERT_NE(sqlite3_exec(session, wrong.constData(), nullptr, nullptr, &message), SQLITE_OK);
    const QString text = QString::fromUtf8(message);
    // SQLite allocated this message, so it is released with sqlite3_free, after its text has been
    // copied.
    sqlite3_free(message);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ORA-01979"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SENHAERRADA")));
    EXPECT_TRUE(hostdb::enabledRoles(session).isEmpty());

    // The role name is accepted in lower case and listed in upper case.
    EXPECT_EQ(exec(session, QStringLiteral("SELECT \"TALVO.SET_ROLE\"('talvo_user', '%1')").arg(kSenhaPapel)), QString());
    EXPECT_EQ(hostdb::enabledRoles(session), QStringList{QStringLiteral("TALVO_USER")});
}
