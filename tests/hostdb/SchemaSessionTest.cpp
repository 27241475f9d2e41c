/*
 * Covers the life of the schema files: creating them, attaching them to a session, creating them
 * again over existing data, and reporting files that are missing or damaged. The last test checks
 * the Oracle-style functions a session offers. Tests that need a working database use the fixture,
 * while the SchemaSessionErrors tests build their own folder because they break it before opening.
 * Those failures surface as HostDbError or as a SQLite error on the first statement.
 */
#include "HostDbFixture.h"

#include "dataaccess/FailureText.h"

#include <QDir>
#include <QFile>

using hostdb::HostDbError;

namespace {

// Turns an expected exception into its message. An action that does not throw gives an empty
// string, which then fails the contains() checks in the tests. Exceptions of other types pass
// through.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HostDbError &e) {
        return e.message();
    }
    return {};
}

} // namespace

using SchemaSessionTest = HostDbFixture;

TEST_F(SchemaSessionTest, SessionAttachesEverySchemaInWalWithItsObjects)
{
    sqlite3 *db = open();
    for (const QString &schema : hostdb::schemaNames()) {
        EXPECT_TRUE(QFile::exists(temp.file(hostdb::schemaFileName(schema)))) << schema.toStdString();
        // The journal mode belongs to each attached file, so it is asked per schema; checking the
        // main database would say nothing about the others.
        EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString(), QStringLiteral("wal"));
    }
    // In SQLite's list, seq 0 is the main database and 1 the temporary one, so the filter leaves
    // the attached schemas. The comparison fixes their names and their order.
    EXPECT_EQ(scalar(db, "SELECT group_concat(name, ',') FROM pragma_database_list WHERE seq > 1").toString(),
              QStringLiteral("TALVO,TALVO_FIS,TALVO_GER,TALVO_MAT,TALVO_RH,TALVO_VEN"));
    EXPECT_EQ(scalar(db, "SELECT DUMMY FROM dual").toString(), QStringLiteral("X"));
    // A sample of the objects the report and the shared routines read, with their columns.
    const char *const probes[] = {
        "SELECT name, c_value, n_value FROM talvo.talvo_session",
        "SELECT Plano_contas_unificado FROM TALVO.CONFIG_TALVO",
        "SELECT CHAVE, NUMERO, DATA, CARACTER FROM TALVO.CLAUSULA_IN",
        "SELECT USERNAME, CODIGO_EMPRESA FROM TALVO.USUARIO_EMPRESA",
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM TALVO_FIS.EMPRESA",
        "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO",
        "SELECT CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO, CODIGO_OBJETO_CUSTO_PAI FROM TALVO_GER.OBJETO_CUSTO",
        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO",
        "SELECT CODIGO_EMPENHO, DESCRICAO FROM TALVO_GER.EMPENHO",
        "SELECT CODIGO_FUNCIONARIO, USERNAME FROM TALVO_RH.FUNCIONARIO",
        "SELECT SEQUENCIAL_MATERIAL, DOCUMENTO, VALOR_UNITARIO, DATA_DIGITACAO, USUARIO_DEVOLUCAO FROM TALVO_MAT.V_CONTA_CORRENTE_ESTOQUE",
        "SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, APLICACAO_DIRETA, VALOR_UNITARIO FROM TALVO_MAT.ITEM_ENTRADA",
        "SELECT CODIGO_ALMOXARIFADO, NOME, ATIVO, CODIGO_EMPRESA FROM TALVO_MAT.ALMOXARIFADO",
        "SELECT codigo_grupo, nome, codigo_familia FROM talvo_mat.grupo",
        "SELECT ID_REQUISICAO_PRODUTO, SEQUENCIAL_PRODUTO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_UNIDADE_DIGITADA, PESO FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM",
        "SELECT SEQUENCIAL_CONTA_CORRENTE, CONTA_CORRENTE_ESTOQUE FROM TALVO_VEN.CONTA_CORRENTE_PRODUTO",
    };
    // Preparing a SELECT fails when a table or column is missing, so the probes find gaps even
    // though the tables hold no rows. The mixed letter case is accepted because SQLite ignores
    // case in names.
    for (const char *sql : probes)
        EXPECT_EQ(exec(db, sql), QString()) << sql;
}

// createSchema runs a second time while a session is open on the same files. It must neither
// replace stored rows nor add its initial rows again.
TEST_F(SchemaSessionTest, CreatingAgainKeepsTheData)
{
    sqlite3 *db = open();
    ASSERT_EQ(exec(db, "INSERT INTO TALVO_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (1, 'Elétricos')"), QString());
    hostdb::createSchema(temp.path());
    EXPECT_EQ(scalar(db, "SELECT NOME FROM TALVO_MAT.FAMILIA").toString(), QStringLiteral("Elétricos"));
    // A second row in DUAL would make each SELECT ... FROM DUAL return two rows.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM DUAL").toLongLong(), 1);
}

TEST(SchemaSessionErrors, MissingFolderIsNamedAndNotCreated)
{
    TempDir temp;
    const QString missing = temp.file(QStringLiteral("nao-existe"));
    const QString message = errorOf([&] { hostdb::openSession(missing, QStringLiteral("ANA.SILVA")); });
    EXPECT_TRUE(message.contains(missing)) << message.toStdString();
    // The failed open must not leave a new folder behind, which would hide a mistyped path the
    // next time.
    EXPECT_FALSE(QDir(missing).exists());
}

TEST(SchemaSessionErrors, MissingSchemaFileIsNamedAndNotCreated)
{
    TempDir temp;
    hostdb::createSchema(temp.path());
    // The other schema files stay in place, so the message has one culprit to name.
    ASSERT_TRUE(QFile::remove(temp.file(QStringLiteral("talvo_mat.db"))));
    const QString message = errorOf([&] { hostdb::login(temp.path(), QStringLiteral("ANA.SILVA"), QStringLiteral("x")); });
    EXPECT_TRUE(message.contains(QStringLiteral("talvo_mat.db"))) << message.toStdString();
    // A file that is present must not be blamed along with the missing one.
    EXPECT_FALSE(message.contains(QStringLiteral("talvo_fis.db")));
    // SQLite by default creates a missing file when it opens or attaches it, so a plain attach
    // would leave an empty talvo_mat.db here.
    EXPECT_FALSE(QFile::exists(temp.file(QStringLiteral("talvo_mat.db"))));
}

// A schema file that is not a database, or one emptied to 0 bytes: the open (or the first statement)
// says it in Portuguese, SQLite's words kept as the technical detail.
TEST(SchemaSessionErrors, ADamagedOrEmptiedSchemaFileIsSaidInPortuguese)
{
    struct Case { const char *name; QByteArray contents; const char *sentence; };
    // The two cases fail at different points. 8192 bytes of 'x' lack the SQLite header and are
    // rejected as no database, while a file of 0 bytes is a valid empty database to SQLite and
    // shows its fault only when a table is looked up.
    const Case cases[] = {
        {"não é um banco", QByteArray(8192, 'x'), "O arquivo informado não é um banco de dados do sistema."},
        {"vazio", QByteArray(), "O banco de dados informado não contém as tabelas do sistema."},
    };
    for (const Case &c : cases) {
        TempDir temp;
        hostdb::createSchema(temp.path());
        QFile file(temp.file(QStringLiteral("talvo.db")));
        // SQLite reads newer pages from the -wal file in preference to the main one, so leftovers
        // could bring the old tables back and hide the damage.
        QFile::remove(temp.file(QStringLiteral("talvo.db-wal")));
        QFile::remove(temp.file(QStringLiteral("talvo.db-shm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        QString message;
        try {
            // The error can come from either route: openSession throws, or it succeeds and the
            // query below fails. Both put their text in message, and the check after the try block
            // is the same.
            sqlite3 *db = hostdb::openSession(temp.path(), QStringLiteral("ANA.SILVA"));
            sqlite3_stmt *s = nullptr;
            const int rc = sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM TALVO.talvo_session", -1, &s, nullptr);
            // The statement is null when prepare failed, and finalizing null does nothing.
            sqlite3_finalize(s);
            // The message and the code belong to the connection, so both are taken before the
            // session is closed.
            const QString sqliteMessage = QString::fromUtf8(sqlite3_errmsg(db));
            const int code = sqlite3_extended_errcode(db);
            hostdb::closeSession(db);
            // Placed after closeSession so that a failing assertion does not leave the session
            // open.
            ASSERT_NE(rc, SQLITE_OK) << c.name;
            message = db::FailureText::forSqlite(code, sqliteMessage);
        } catch (const hostdb::HostDbError &e) {
            message = e.message();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.sentence))) << c.name << ": " << message.toStdString();
    }
}

TEST_F(SchemaSessionTest, OracleBuiltInsBehaveAsOracle)
{
    sqlite3 *db = open();
    struct Case { const char *expression; QVariant expected; };
    // The cases pick points where a simple version would differ: DECODE treats NULL as equal to
    // NULL and 3 as equal to 3.0, and gives NULL when nothing matches and there is no default.
    // TRUNC cuts towards zero, so -3.7 gives -3 and not -4, and 3.789 to two places gives 3.78 and
    // not 3.79. TO_NUMBER takes a decimal comma.
    const Case cases[] = {
        {"NVL(NULL, 5)", qlonglong(5)},
        {"NVL('a', 'b')", QStringLiteral("a")},
        {"DECODE(0, 0, 'zero', 1, 'um', 'outro')", QStringLiteral("zero")},
        {"DECODE(7, 0, 'zero', 1, 'um', 'outro')", QStringLiteral("outro")},
        {"DECODE(7, 0, 'zero')", QVariant()},
        {"DECODE(NULL, NULL, 'nulo', 'outro')", QStringLiteral("nulo")},
        {"DECODE(3, 3.0, 'igual', 'diferente')", QStringLiteral("igual")},
        {"TRUNC('2026-03-05 17:45:10')", QStringLiteral("2026-03-05 00:00:00")},
        {"TRUNC(-3.7)", qlonglong(-3)},
        {"TRUNC(3.789, 2)", 3.78},
        {"TO_NUMBER('12')", qlonglong(12)},
        {"TO_NUMBER('-3,25')", -3.25},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT %1").arg(c.expression)), c.expected) << c.expression;
    // Trailing letters raise an error; SQLite's own CAST would have returned 12.
    EXPECT_TRUE(exec(db, "SELECT TO_NUMBER('12a')").startsWith(QStringLiteral("ORA-01722")));
}
