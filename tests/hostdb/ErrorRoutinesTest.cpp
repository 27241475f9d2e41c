/*
 * Checks how the host database turns raw error messages into Portuguese sentences for the user,
 * and how accounting inconsistencies pass from a session's pending list into a table read through
 * a per-session view. The SQL constants drive the second part: registra adds a pending entry,
 * grava records what is pending, and conta counts what the calling session can see. Two further
 * tests replace the view with a plain table to exercise schema creation, and provoke a refused
 * insert that leaves inconsistencies pending.
 */
#include "HostDbFixture.h"

#include "hostdb/DemoPendingAccounting.h"

namespace {

// The translation as the library asks for it: the message bound as a text parameter.
QString translate(sqlite3 *db, const QString &message)
{
    sqlite3_stmt *stmt = nullptr;
    // The double quotes make the dotted name one function identifier; without them SQLite would
    // not read it as a single name. A failure here or in the step below returns SQLite's message
    // between angle brackets, so the comparison in the test fails and shows the cause.
    if (sqlite3_prepare_v2(db, "SELECT \"TALVO.PKG_ERRO.MENSAGEM_ERRO\"(?1) FROM DUAL", -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray utf8 = message.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not depend
    // on how long utf8 lives.
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    QString text;
    // The column text belongs to the statement, so it is copied into a QString before
    // sqlite3_finalize. A NULL result would become a null QString, which compares equal to an
    // empty one.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    else
        text = QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(stmt);
    return text;
}

// Each call adds one entry to the pending list of the session that runs it. The date goes in as
// dd/mm/yyyy and is later found as '2026-03-15 00:00:00'.
const char *const registra =
    "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA\"(1, '15/03/2026', 'NF 10', "
    "'Nota de entrada', '10', 'Conta contábil não informada')";
const char *const grava = "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()";
// Reads the view, not the table behind it, so the count depends on the session that asks. The text
// ends after the view name so that a WHERE clause can be appended to it.
const char *const conta = "SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO";

} // namespace

using ErrorRoutinesTest = HostDbFixture;

// Each case sends one raw message through translate() and compares the whole text, so a message
// that matches only in part must come back as it was. Both columns are decoded as UTF-8 because
// they contain accented letters.
TEST_F(ErrorRoutinesTest, MessagesAreTranslatedFromTheServersTables)
{
    sqlite3 *db = open();
    struct Case { const char *message; const char *expected; };
    const Case cases[] = {
        // Server error codes the library and the stand-in raise.
        {"ORA-01722: número inválido: 'abc'", "Número inválido."},
        {"ORA-01858: data inválida: '31/02/2026' (formato esperado dd/mm/aaaa)", "Data inválida."},
        {"ORA-01017: usuário/senha inválidos; logon negado", "Usuário ou senha inválidos."},
        {"ORA-01979: senha ausente ou inválida para a atribuição 'TALVO_USER'", "Senha da atribuição inválida."},
        {"ORA-00938: argumentos insuficientes para a função DECODE", "Argumentos insuficientes para uma função do servidor."},
        // Application errors show their own text, without the call stack.
        {"ORA-20001: Saldo insuficiente no almoxarifado\nORA-06512: at line 3", "Saldo insuficiente no almoxarifado"},
        // SQLite's own failures, with the object they name.
        {"database is locked", "O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns instantes e tente novamente."},
        {"attempt to write a readonly database", "O banco de dados está disponível somente para leitura; nada foi gravado. Procure o administrador do sistema."},
        {"database or disk is full", "Não há espaço livre no disco do banco de dados; a operação não foi concluída. Procure o administrador do sistema."},
        {"database disk image is malformed", "Um arquivo do banco de dados está danificado. Procure o administrador do sistema."},
        {"file is not a database", "Um arquivo do banco de dados não é válido ou está danificado. Procure o administrador do sistema."},
        {"no such table: TALVO_MAT.MATERIAL", "A tabela TALVO_MAT.MATERIAL não existe no banco de dados."},
        {"UNIQUE constraint failed: CREDENCIAL.TIPO, CREDENCIAL.NOME", "Já existe um registro com esta chave (CREDENCIAL.TIPO, CREDENCIAL.NOME)."},
        {"NOT NULL constraint failed: CLAUSULA_IN_SESSAO.SESSAO", "Um campo obrigatório não foi preenchido (CLAUSULA_IN_SESSAO.SESSAO)."},
        {"FOREIGN KEY constraint failed", "O registro está ligado a outro que não existe ou possui dependentes."},
        // Unknown messages come back unchanged: an unregistered code, a text that merely starts
        // like a registered one, the library's own Portuguese texts.
        {"ORA-00600: internal error code", "ORA-00600: internal error code"},
        {"database is locked up tight", "database is locked up tight"},
        {"Alias de banco de dados desconhecido: X", "Alias de banco de dados desconhecido: X"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(translate(db, QString::fromUtf8(c.message)), QString::fromUtf8(c.expected)) << c.message;
}

// Two sessions with different logins work on the same files, and each step is checked from both
// sides: Ana registers two entries, Bruno one.
TEST_F(ErrorRoutinesTest, InconsistenciesAreRecordedReadAndClearedPerSession)
{
    sqlite3 *ana = open();
    sqlite3 *bruno = open(QStringLiteral("BRUNO.COSTA"));
    ASSERT_EQ(exec(ana, registra), QString());
    ASSERT_EQ(exec(ana, registra), QString());
    ASSERT_EQ(exec(bruno, registra), QString());

    // Another session's pending inconsistencies are not recorded by this one.
    ASSERT_EQ(exec(bruno, grava), QString());
    // Ana's two entries are still only pending here, and Bruno's recorded row does not show in her
    // view.
    EXPECT_EQ(scalar(ana, conta).toInt(), 0);
    EXPECT_EQ(scalar(bruno, conta).toInt(), 1);
    ASSERT_EQ(exec(ana, grava), QString());
    // Two identical registrations give two rows, so duplicates are kept. The filter also proves
    // that the date was converted to the stored form.
    EXPECT_EQ(scalar(ana, QStringLiteral("%1 WHERE DATA = '2026-03-15 00:00:00' AND CHAVE = 'NF 10'").arg(conta)).toInt(), 2);
    EXPECT_EQ(scalar(bruno, conta).toInt(), 1);

    // The clearing DELETE of one user never removes another user's rows.
    ASSERT_EQ(exec(ana, "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"();"
                        "DELETE FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO"), QString());
    EXPECT_EQ(scalar(ana, conta).toInt(), 0);
    EXPECT_EQ(scalar(bruno, conta).toInt(), 1);
    // Reset: recording again finds nothing pending.
    ASSERT_EQ(exec(ana, grava), QString());
    EXPECT_EQ(scalar(ana, conta).toInt(), 0);

    // A closed session's rows go with it.
    hostdb::closeSession(bruno);
    // The fixture closes each session left in this list at the end of the test, so one closed by
    // hand must be taken out or it would be closed twice.
    sessions.removeAll(bruno);
    // Counts the table behind the view, where rows of other sessions would show too. Ana's rows
    // were deleted above and Bruno's went with his session, so nothing is left.
    EXPECT_EQ(scalar(ana, "SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO").toInt(), 0);
}

// SetUp has already built the current schema, so the test first swaps the view for a plain table
// with one row, then runs createSchema again and expects the view back.
TEST_F(ErrorRoutinesTest, SchemaOfAnEarlierVersionGetsThePerSessionView)
{
    sqlite3 *raw = nullptr;
    // The file is opened directly, not attached to a session, so the statements below name its
    // objects without the TALVO_FIS prefix.
    ASSERT_EQ(sqlite3_open(temp.file(QStringLiteral("talvo_fis.db")).toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(exec(raw, "DROP VIEW INCONSISTENCIA_CONTABILIZACAO;"
                        "CREATE TABLE INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA INTEGER, DATA TEXT, CHAVE TEXT,"
                        " ESPECIE TEXT, DOCUMENTO TEXT, DESCRICAO_ERRO TEXT);"
                        "INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CHAVE) VALUES ('antiga')"), QString());
    sqlite3_close(raw);
    hostdb::createSchema(temp.path());
    sqlite3 *db = open();
    EXPECT_EQ(scalar(db, "SELECT type FROM TALVO_FIS.sqlite_master WHERE name = 'INCONSISTENCIA_CONTABILIZACAO'").toString(),
              QStringLiteral("view"));
    // The row 'antiga' belonged to no session, so the new view does not show it.
    EXPECT_EQ(scalar(db, conta).toInt(), 0);
}

// The demo makes one cost object fail on staging. The refusal must name CTB_ONLINE and leave its
// inconsistencies pending, ready for grava to record.
TEST_F(ErrorRoutinesTest, DemoCostObjectWithPendingAccountingRefusesStagingWithCtbOnline)
{
    sqlite3 *db = open();
    hostdb::installPendingAccountingDemo(db);
    // Any other cost object is staged as usual.
    EXPECT_EQ(exec(db, "INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '51')"), QString());
    const QString failure = exec(db, QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, '%1')")
                                         .arg(hostdb::kDemoCostObjectWithPendingAccounting));
    EXPECT_TRUE(failure.contains(QLatin1String("CTB_ONLINE"))) << failure.toStdString();
    // Only the row for '51' was staged; the refused insert added none.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO.CLAUSULA_IN").toInt(), 1);
    ASSERT_EQ(exec(db, grava), QString());
    // The six entries outlived the failed INSERT that produced them, since nothing else in this
    // test registers any.
    EXPECT_EQ(scalar(db, conta).toInt(), 6);
    // At least one description must be longer than 250 characters, so long texts have to be stored
    // without being cut to that length.
    EXPECT_GT(scalar(db, "SELECT max(length(DESCRICAO_ERRO)) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 250);
}
