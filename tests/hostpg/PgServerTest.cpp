#include "support/PgTestServer.h"
#include "support/TempDir.h"

#include "dataaccess/Database.h"
#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/ConnInfoSecrets.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgExec.h"
#include "hostpg/PgHostDatabase.h"

#include <QThread>

#include <sqlite3.h>

namespace {

// A fresh server database with the schemas, and the library's connection "Data_Base" on a session.
struct PgServer : ::testing::Test
{
    std::unique_ptr<PgTestDatabase> server;
    pg_conn *session = nullptr;
    db::Database database;

    void SetUp() override
    {
        if (pgTestConnInfo().isEmpty())
            GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
        server = std::make_unique<PgTestDatabase>();
        hostpg::createSchema(server->connInfo());
        session = hostpg::openSession(server->connInfo(), QStringLiteral(" ana.silva "));
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(session);
    }
    void TearDown() override
    {
        database.close();
        hostpg::closeSession(session);
    }

    static QString value(const QString &sql, const QString &alias = QStringLiteral("Data_Base"))
    {
        db::Query q;
        q.setDatabaseName(alias);
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    }
    static void run(const QString &sql)
    {
        db::Query q;
        q.setSqlText(sql);
        q.execSQL();
    }
};

int scalarInt(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    const int v = s && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return v;
}


// The average cost and the last receipt's value by their plain definition over item_entrada and
// nota_entrada, for the grid's material m, date d, company e and warehouse w.
const char kPlainAverageCost[] =
    "(SELECT sum(i.quantidade * i.valor_unitario) / nullif(sum(i.quantidade), 0)"
    "   FROM talvo_mat.item_entrada i JOIN talvo_mat.nota_entrada n USING (sequencial_nota_entrada)"
    "  WHERE i.codigo_material = m AND n.data_entrada <= d AND (e = 0 OR n.codigo_empresa = e)"
    "    AND i.quantidade IS NOT NULL AND i.valor_unitario IS NOT NULL)";
const char kPlainLastValue[] =
    "(SELECT i.valor_unitario"
    "   FROM talvo_mat.item_entrada i JOIN talvo_mat.nota_entrada n USING (sequencial_nota_entrada)"
    "  WHERE i.codigo_material = m AND n.data_entrada <= d AND (e = 0 OR n.codigo_empresa = e)"
    "    AND (w = 0 OR i.codigo_almoxarifado = w)"
    "  ORDER BY n.data_entrada DESC, n.sequencial_nota_entrada DESC, i.sequencial_item DESC LIMIT 1)";

// The grid's points where a routine's answer (as text, so its scale counts too) differs from the
// plain definition; empty when all agree. Sent as is, past the library's dialect.
QString disagreements(pg_conn *session, const QString &grid)
{
    return hostpg::scalar(session, QStringLiteral(
        "SELECT coalesce(string_agg(concat_ws(' ', m, d, e, w), '; '), '') FROM %1"
        " WHERE talvo_mat.custo_medio(m, d, e)::text IS DISTINCT FROM %2::text"
        "    OR talvo_mat.f_valor_ultima_entrada(m, d, e, w)::text IS DISTINCT FROM %3::text")
                               .arg(grid, QLatin1String(kPlainAverageCost), QLatin1String(kPlainLastValue))
                                  .toUtf8());
}

} // namespace

TEST_F(PgServer, RoleIsEnabledOnlyWithItsPasswordWhichNeverEntersTheText)
{
    hostpg::setRolePassword(session, QStringLiteral("talvo_user"), QStringLiteral("s3nh@ 'forte'"));
    db::Query role;
    role.setSqlText(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY :senha"));
    role.paramByName(QStringLiteral("senha")).setAsString(QStringLiteral("errada"));
    try {
        role.execSQL();
        ADD_FAILURE() << "a wrong password enabled the role";
    } catch (const db::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição 'TALVO_USER'"));
    }
    EXPECT_TRUE(hostpg::enabledRoles(session).isEmpty());

    role.paramByName(QStringLiteral("senha")).setAsString(QStringLiteral("s3nh@ 'forte'"));
    role.execSQL();
    EXPECT_EQ(hostpg::enabledRoles(session), QStringList{QStringLiteral("TALVO_USER")});
    // The role reads and stages what the library needs, but not the password hashes.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO_MAT.MATERIAL")), QStringLiteral("0"));
    run(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)"));
    run(QStringLiteral("BEGIN TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;"));
    EXPECT_THROW(value(QStringLiteral("SELECT count(*) FROM TALVO.CREDENCIAL")), db::DatabaseError);
}

// Staging a cost object whose entries wait for their accounting fails, and the finding survives
// the failed statement for the error handler to record, also under the role the library enables.
TEST_F(PgServer, OnlineAccountingRefusesAndLeavesItsFindingPending)
{
    hostpg::setRolePassword(session, QStringLiteral("TALVO_USER"), QStringLiteral("x"));
    run(QStringLiteral("INSERT INTO TALVO_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (52, 'Obra')"));
    run(QStringLiteral("INSERT INTO TALVO_FIS.CONTABILIZACAO_PENDENTE (CODIGO_OBJETO_CUSTO, ORDEM, CODIGO_EMPRESA, DATA,"
                       " CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (52, 1, 3, '08/01/2026', '412', 'Nota',"
                       " '000412', 'Sem conta')"));
    db::Query role;
    role.setSqlText(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY :senha"));
    role.paramByName(QStringLiteral("senha")).setAsString(QStringLiteral("x"));
    role.execSQL();

    run(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 51)"));
    try {
        run(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 52)"));
        ADD_FAILURE() << "staged a cost object with pending accounting";
    } catch (const db::DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-20310: CTB_ONLINE"))) << e.message().toStdString();
    }
    run(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(value(QStringLiteral("SELECT DOCUMENTO || ' ' || DATA FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO")),
              QStringLiteral("000412 2026-01-08 00:00:00"));
    run(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                       "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    run(QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO")), QStringLiteral("0"));
}

TEST_F(PgServer, SessionStateOfTheLoginCompanyAndLanguage)
{
    EXPECT_EQ(value(QStringLiteral("SELECT USER FROM DUAL")), QStringLiteral("ANA.SILVA"));
    EXPECT_EQ(value(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")), QString());
    run(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA('3'); TALVO.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(value(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")), QStringLiteral("3"));
    EXPECT_EQ(hostpg::nlsParameterCalls(session), 1);
    EXPECT_THROW(run(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA('três'); END;")), db::DatabaseError);

    // Another session of the server has its own state.
    pg_conn *other = hostpg::openSession(server->connInfo(), QStringLiteral("joao"));
    db::Database second;
    second.setDatabaseName(QStringLiteral("Outra"));
    second.adoptHandle(other);
    EXPECT_EQ(value(QStringLiteral("SELECT USER FROM DUAL"), QStringLiteral("Outra")), QStringLiteral("JOAO"));
    EXPECT_EQ(value(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa from dual"), QStringLiteral("Outra")), QString());
    second.close();
    hostpg::closeSession(other);
}

TEST_F(PgServer, TheLoginChecksThePasswordAndNamesNeither)
{
    hostpg::setLoginPassword(session, QStringLiteral("ana.silva"), QStringLiteral("segredo"));
    pg_conn *own = hostpg::login(server->connInfo(), QStringLiteral("ANA.SILVA"), QStringLiteral("segredo"));
    hostpg::closeSession(own);
    for (const auto &[user, password] : {std::pair{"ANA.SILVA", "errada"}, std::pair{"NINGUEM", "segredo"}}) {
        try {
            hostpg::closeSession(hostpg::login(server->connInfo(), QString::fromUtf8(user), QString::fromUtf8(password)));
            ADD_FAILURE() << user;
        } catch (const hostdb::HostDbError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: usuário/senha inválidos; logon negado"));
        }
    }
}

TEST(PgConnInfo, PasswordsNeverReachAMessage)
{
    struct Case { const char *text; const char *conninfo; const char *shown; };
    const Case cases[] = {
        {"falhou: host=x password=Segredo123 dbname=y", "", "falhou: host=x password=******** dbname=y"},
        {"falhou: password = 'com espaço' e mais", "", "falhou: password = ******** e mais"},
        {"invalid URI: postgresql://ana:Segredo123@servidor/talvo", "",
         "invalid URI: postgresql://ana:********@servidor/talvo"},
        {"eco de Segredo123 no texto", "postgres://ana:Segredo123@h/db", "eco de ******** no texto"},
        {"eco de it's mine", "password='it\\'s mine' host=x", "eco de ********"},
        {"sem segredo nenhum", "host=x dbname=y", "sem segredo nenhum"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hostpg::withoutSecrets(QString::fromUtf8(c.text), QString::fromUtf8(c.conninfo)).toStdString(),
                  c.shown) << c.text;
}

TEST(PgConnInfo, AFailingConnectionNeverShowsThePassword)
{
    if (pgTestConnInfo().isEmpty())
        GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
    // A database that does not exist, a conninfo libpq cannot read, a server nobody listens on.
    const QString conninfos[] = {
        pgTestConnInfo() + QStringLiteral(" dbname=nao_existe_mesmo password=Segredo123"),
        pgTestConnInfo() + QStringLiteral(" password=Segredo 123 dbname=x"),
        QStringLiteral("host=/nao/existe port=1 password=Segredo123"),
        QStringLiteral("postgresql://ana:Segredo123@/talvo?host=/nao/existe"),
    };
    for (const QString &conninfo : conninfos) {
        try {
            hostpg::closeSession(hostpg::openSession(conninfo, QStringLiteral("ANA.SILVA")));
            ADD_FAILURE() << "connected";
        } catch (const hostdb::HostDbError &e) {
            EXPECT_FALSE(e.message().contains(QLatin1String("Segredo"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("123"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível conectar"))) << e.message().toStdString();
        }
    }
}

TEST_F(PgServer, FailuresAreTranslatedByTheirSqlState)
{
    struct Case { const char *message; const char *sqlState; const char *shown; };
    const Case cases[] = {
        {"canceling statement due to lock timeout", "55P03",
         "O registro está em uso por outro usuário. Aguarde alguns instantes e tente novamente."},
        {"deadlock detected", "40P01", "Duas operações esperavam uma pela outra; uma delas foi desfeita. Tente novamente."},
        {"invalid input syntax for type integer: \"x\"", "22P02",
         "Um valor informado não tem o formato esperado (número ou data)."},
        // A class known only as a whole.
        {"could not receive data from server", "08003",
         "A conexão com o banco de dados foi interrompida. Saia do sistema e entre novamente."},
        {"something new", "XX999", "O servidor de banco de dados recusou a operação: something new"},
        // An application error keeps its own text; a registered code its registered one.
        {"ORA-20001: Saldo insuficiente", "P0001", "Saldo insuficiente"},
        {"ORA-01476: divisor is equal to zero", "P0001", "Divisão por zero no cálculo do relatório."},
    };
    for (const Case &c : cases) {
        db::Query q;
        q.setSqlText(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1, :2) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(QString::fromUtf8(c.message));
        q.paramByName(QStringLiteral("2")).setAsString(QString::fromUtf8(c.sqlState));
        q.open();
        EXPECT_EQ(q.fieldByName(QStringLiteral("mensagem")).asString().toStdString(), c.shown) << c.message;
    }
}

TEST_F(PgServer, EachSessionStagesSeesAndDeletesOnlyItsOwnRows)
{
    pg_conn *other = hostpg::openSession(server->connInfo(), QStringLiteral("JOAO"));
    db::Database second;
    second.setDatabaseName(QStringLiteral("Outra"));
    second.adoptHandle(other);
    const auto stage = [](const QString &alias, int numero) {
        db::Query q;
        q.setDatabaseName(alias);
        q.setSqlText(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"));
        q.paramByName(QStringLiteral("CHAVE")).setAsInteger(1);
        q.paramByName(QStringLiteral("DADOS")).setAsString(QString::number(numero));
        q.execSQL();
    };
    stage(QStringLiteral("Data_Base"), 11);
    stage(QStringLiteral("Data_Base"), 11);
    stage(QStringLiteral("Outra"), 22);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN WHERE CHAVE = 1")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT max(NUMERO) FROM TALVO.CLAUSULA_IN"), QStringLiteral("Outra")), QStringLiteral("22"));

    run(QStringLiteral("DELETE TALVO.CLAUSULA_IN WHERE CHAVE = 1"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN"), QStringLiteral("Outra")), QStringLiteral("1"));

    // The rows of a closed session go with it.
    second.close();
    hostpg::closeSession(other);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN_SESSAO")), QStringLiteral("0"));
}

TEST_F(PgServer, RowsOfASessionThatDiedAreReclaimedByTheNextLogin)
{
    pg_conn *dying = hostpg::openSession(server->connInfo(), QStringLiteral("JOAO"));
    db::Database second;
    second.setDatabaseName(QStringLiteral("Outra"));
    second.adoptHandle(dying);
    db::Query stage;
    stage.setDatabaseName(QStringLiteral("Outra"));
    stage.setSqlText(QStringLiteral("INSERT INTO TALVO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 7)"));
    stage.execSQL();
    second.close();
    const int pid = PQbackendPID(dying);
    PQfinish(dying); // gone without closing its session
    for (int wait = 0; wait < 100 && value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) != "0"; ++wait)
        QThread::msleep(50);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN_SESSAO")), QStringLiteral("1"));

    pg_conn *next = hostpg::openSession(server->connInfo(), QStringLiteral("MARIA"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM TALVO.CLAUSULA_IN_SESSAO")), QStringLiteral("0"));
    hostpg::closeSession(next);
}

// The receipts' running totals follow every change to the receipts and their notes: after each
// step the average cost and the last receipt's value agree with the plain definition everywhere,
// and the step moved some answer.
TEST_F(PgServer, ReceiptChangesMoveTheAverageCostAndLastValueAsThePlainDefinition)
{
    hostpg::execScript(session,
        "INSERT INTO talvo_mat.nota_entrada (sequencial_nota_entrada, data_entrada, codigo_empresa) VALUES"
        " (1, '2026-01-02', 1), (2, '2026-01-10', 2), (3, '2026-01-10', 1), (4, NULL, 1), (6, '2026-01-20', NULL)",
        QStringLiteral("notas"));
    hostpg::execScript(session,
        "INSERT INTO talvo_mat.item_entrada (sequencial_nota_entrada, sequencial_item, codigo_material,"
        " codigo_almoxarifado, quantidade, valor_unitario) VALUES"
        " (1, 1, 10, 1, 3, 2.5), (1, 2, 20, 2, 1, 9), (2, 1, 10, 2, 5, 4.125), (2, 2, 10, 1, NULL, 6),"
        " (3, 1, 10, 1, 2, NULL), (3, 2, 20, 1, 7, 1.1), (4, 1, 10, 1, 100, 100), (6, 1, 10, 2, 1, 3)",
        QStringLiteral("itens"));
    const QString grid = QStringLiteral(
        "unnest(ARRAY[10, 20]) m, unnest(ARRAY[0, 1, 2]) e, unnest(ARRAY[0, 1, 2]) w,"
        " unnest(ARRAY['2026-01-01', '2026-01-05', '2026-01-10', '2026-01-16', '2026-12-31']::timestamp[]) d");
    const QByteArray answers = QStringLiteral(
        "SELECT string_agg(concat_ws(' ', talvo_mat.custo_medio(m, d, e), talvo_mat.f_valor_ultima_entrada(m, d, e, w)),"
        " ';' ORDER BY m, e, w, d) FROM %1").arg(grid).toUtf8();
    const char *steps[] = {
        // The item comes first: its note's arrival makes it a receipt.
        ("INSERT INTO talvo_mat.item_entrada (sequencial_nota_entrada, sequencial_item, codigo_material,"
         " codigo_almoxarifado, quantidade, valor_unitario) VALUES (5, 1, 10, 2, 4, 7.5);"
         " INSERT INTO talvo_mat.nota_entrada (sequencial_nota_entrada, data_entrada, codigo_empresa)"
         " VALUES (5, '2026-01-03', 2)"),
        "UPDATE talvo_mat.item_entrada SET quantidade = 10, valor_unitario = 3.25 WHERE sequencial_nota_entrada = 5",
        ("UPDATE talvo_mat.nota_entrada SET data_entrada = '2026-01-15', codigo_empresa = 1"
         " WHERE sequencial_nota_entrada = 5"),
        "UPDATE talvo_mat.item_entrada SET codigo_material = 20 WHERE sequencial_nota_entrada = 5",
        "DELETE FROM talvo_mat.item_entrada WHERE sequencial_nota_entrada = 5",
        "DELETE FROM talvo_mat.nota_entrada WHERE sequencial_nota_entrada = 2",
        "TRUNCATE talvo_mat.nota_entrada",
    };
    EXPECT_EQ(disagreements(session, grid).toStdString(), "");
    std::string before = hostpg::scalar(session, answers).toStdString();
    for (const char *step : steps) {
        hostpg::execScript(session, step, QStringLiteral("passo"));
        EXPECT_EQ(disagreements(session, grid).toStdString(), "") << step;
        const std::string after = hostpg::scalar(session, answers).toStdString();
        EXPECT_NE(after, before) << step;
        before = after;
    }
}

// The server's demo holds the rows of the SQLite demo of the same scale.
TEST(PgDemo, SameRowsAsTheSqliteDemo)
{
    if (pgTestConnInfo().isEmpty())
        GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
    TempDir sqliteDemo;
    PgTestDatabase server;
    hostpg::createDemoDatabase(server.connInfo(), 1, sqliteDemo.path());
    sqlite3 *lite = hostdb::openSession(sqliteDemo.path(), QStringLiteral("ANA.SILVA"));
    pg_conn *pg = hostpg::openSession(server.connInfo(), QStringLiteral("ANA.SILVA"));
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.adoptHandle(pg);
    const char *checks[] = {
        "SELECT count(*) FROM TALVO_MAT.ITEM_REQUISICAO",
        "SELECT count(*) FROM TALVO_MAT.ITEM_ENTRADA",
        "SELECT count(*) FROM TALVO_VEN.REQUISICAO_PRODUTO_ITEM",
        "SELECT count(*) FROM TALVO_GER.OBJETO_CUSTO",
        "SELECT CAST(ROUND(SUM(QUANTIDADE_RETIRADA * VALOR_UNITARIO)) AS INTEGER) FROM TALVO_MAT.ITEM_REQUISICAO",
        "SELECT count(*) FROM TALVO_MAT.DEVOLUCAO WHERE DATA < '2026-02-01'",
    };
    for (const char *sql : checks) {
        db::Query q;
        q.setSqlText(QString::fromUtf8(sql));
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), scalarInt(lite, sql)) << sql;
    }
    EXPECT_GT(scalarInt(lite, checks[0]), 1000);
    // The receipts' running totals are filled by the copy.
    EXPECT_EQ(disagreements(pg, QStringLiteral(
                  "(SELECT codigo_material AS m FROM talvo_mat.material) ms, unnest(ARRAY[0, 1]) e, (VALUES (0)) ws(w),"
                  " (SELECT min(data_entrada) + (max(data_entrada) - min(data_entrada)) / 2 AS d"
                  "    FROM talvo_mat.nota_entrada) ds"))
                  .toStdString(),
              "");
    database.close();
    hostpg::closeSession(pg);
    hostdb::closeSession(lite);
}
