/*
 * Exercises the server routines through SQL against a small receipt history: last entry price,
 * average cost, company permission, session values and pending inconsistencies. SetUp loads the
 * receipts and permissions through Ana's session, and the tests compare results with figures
 * worked out by hand. Several tests open a second session to tell apart what is shared, such as
 * committed receipts, from what stays with one connection. Others ask the same question in
 * different ways, because remembered receipts must not change an answer.
 */
#include "HostDbFixture.h"

#include <QDateTime>

// A tiny receipt history for material 100:
//   note 1  2026-01-10 00:00  company 1  warehouse 1  10 × 5,00
//   note 2  2026-02-01 10:00  company 2  warehouse 4  30 × 7,00
//   note 3  2026-02-01 10:00  company 1  warehouse 1  10 × 6,00   (same moment as note 2)
//   note 4  2026-03-01 00:00  company 1  warehouse 2  20 × 9,00
class ServerRoutinesTest : public HostDbFixture
{
protected:
    void SetUp() override
    {
        // The base class creates the schema files, so it has to run before open() can attach them.
        HostDbFixture::SetUp();
        db = open();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // half-loaded data. Ana may see company 1 and Bruno company 2.
        ASSERT_EQ(exec(db, R"(
            INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, DATA_ENTRADA, CODIGO_EMPRESA) VALUES
                (1, '2026-01-10 00:00:00', 1), (2, '2026-02-01 10:00:00', 2),
                (3, '2026-02-01 10:00:00', 1), (4, '2026-03-01 00:00:00', 1);
            INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL,
                CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO) VALUES
                (1, 1, 100, 1, 10, 5.0), (2, 1, 100, 4, 30, 7.0), (3, 1, 100, 1, 10, 6.0), (4, 1, 100, 2, 20, 9.0);
            INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1), ('BRUNO.COSTA', 2);
        )"), QString());
    }
    // Also held in the fixture's session list, which closes it; tests must not close it
    // themselves.
    sqlite3 *db = nullptr;
};

// The arguments are material and date, optionally followed by company, warehouse and a letter. A
// zero for company or warehouse means no restriction on it.
TEST_F(ServerRoutinesTest, LastEntryValueTakesTheLatestNoteUpToTheDate)
{
    struct Case { const char *call; QVariant expected; };
    // With '2026-02-01 10:00:00', notes 2 and 3 share the latest moment and the higher number
    // wins, giving 6.0. The bare day means 00:00, before both, so note 1 gives 5.0. At the end of
    // the year, company 2 gets 7.0 from note 2, and company 1 with warehouse 1 gets 6.0 because
    // note 4 went to warehouse 2.
    const Case cases[] = {
        {"(100, '2026-02-01 10:00:00')", 6.0},        // tie on the moment: the later note
        {"(100, '2026-02-01')", 5.0},                 // a bare day is its midnight
        {"(100, '2026-01-09 23:59:59')", QVariant()}, // nothing yet
        {"(100, '2026-12-31 00:00:00')", 9.0},
        {"(999, '2026-12-31 00:00:00')", QVariant()},
        {"(100, '2026-12-31 00:00:00', 2, 0, 'A')", 7.0},
        {"(100, '2026-12-31 00:00:00', 1, 1, 'A')", 6.0},
        {"(100, '2026-12-31 00:00:00', 0, 4, 'A')", 7.0},
        {"(100, '2026-12-31 00:00:00', 0, 0, 'A')", 9.0},
        {"(100, '2026-12-31 00:00:00', 3, 0, 'A')", QVariant()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT \"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"%1").arg(c.call)), c.expected) << c.call;
}

// Calls the routine once per row with a date that changes from row to row. Notes 2 and 3 share a
// date, so both rows give 6.0, just as a single call does.
TEST_F(ServerRoutinesTest, PerRowCallsInsideAQueryMatchSingleCalls)
{
    // Inside a query over the receipts the routines serve each row from the remembered history.
    EXPECT_EQ(scalar(db, "SELECT group_concat(\"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, DATA_ENTRADA), ';')"
                         "  FROM (SELECT DATA_ENTRADA FROM TALVO_MAT.NOTA_ENTRADA ORDER BY SEQUENCIAL_NOTA_ENTRADA)").toString(),
              QStringLiteral("5.0;6.0;6.0;9.0"));
    // A latest receipt without a price gives no value, and weighs nothing in the average.
    ASSERT_EQ(exec(db, "INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, DATA_ENTRADA, CODIGO_EMPRESA) VALUES (6, '2026-05-01 00:00:00', 1);"
                       "INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE) VALUES (6, 1, 100, 1, 50)"),
              QString());
    // The receipt added above falls exactly on this midnight, so it is the latest. Its missing
    // price gives NULL; the routine does not go back to the 9.0 of note 4.
    EXPECT_FALSE(scalar(db, "SELECT \"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, '2026-05-01')").isValid());
    // The value is 500 / 70, about 7.14. The 50 unpriced units stay out of the divisor as well;
    // counting them would give 500 / 120, about 4.17.
    EXPECT_DOUBLE_EQ(scalar(db, "SELECT \"TALVO_MAT.CUSTO_MEDIO\"(100, '2026-05-01', 0)").toDouble(), (50.0 + 210.0 + 60.0 + 180.0) / 70.0);
}

TEST_F(ServerRoutinesTest, ReceiptsLoadedUpToTheMonthAskedGiveTheSameAnswersAcrossTheMonthsEdge)
{
    // Material 200: a receipt in the last second of March, one in the first second of April, and
    // one in the same second as the March one in another company.
    ASSERT_EQ(exec(db, R"(
        INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, DATA_ENTRADA, CODIGO_EMPRESA) VALUES
            (11, '2026-03-01 08:00:00', 1), (12, '2026-03-31 23:59:59', 1), (13, '2026-03-31 23:59:59', 2),
            (14, '2026-04-01 00:00:00', 1);
        INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL,
            CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO) VALUES
            (11, 1, 200, 1, 10, 1.0), (12, 1, 200, 1, 10, 2.0), (13, 1, 200, 4, 10, 4.0), (14, 1, 200, 1, 10, 8.0);
        CREATE TEMP TABLE ASKED (N INTEGER PRIMARY KEY, DATA TEXT);
        INSERT INTO ASKED (DATA) VALUES ('2026-03-15 00:00:00'), ('2026-03-31 23:59:58'), ('2026-03-31 23:59:59'),
            ('2026-04-01 00:00:00'), ('2026-03-31 23:59:59'), ('2026-12-31 00:00:00'), ('2026-02-28 00:00:00');
    )"), QString());
    // Average in any company, in company 1, and the last value in company 1 and warehouse 1.
    const QString answers = QStringLiteral(
        "COALESCE(CAST(ROUND(\"TALVO_MAT.CUSTO_MEDIO\"(200, %1, 0), 4) AS TEXT), 'n') || '/'"
        " || COALESCE(CAST(ROUND(\"TALVO_MAT.CUSTO_MEDIO\"(200, %1, 1), 4) AS TEXT), 'n') || '/'"
        " || COALESCE(CAST(\"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"(200, %1, 1, 1, 'A') AS TEXT), 'n')");
    // One statement asks the dates in turn (the first load stops at the end of March, a later date
    // loads the rest); each single call loads afresh for its own date.
    const QString perRow =
        scalar(db, QStringLiteral("SELECT group_concat(%1, ';') FROM (SELECT DATA FROM ASKED ORDER BY N)")
                       .arg(answers.arg(QStringLiteral("DATA"))))
            .toString();
    // The list repeats the dates of ASKED in the same order, so the two results can be compared as
    // whole strings. Some dates step back, such as 31 March after 1 April, so receipts loaded for
    // a later date must not leak into an earlier answer.
    QStringList single;
    for (const char *date : {"2026-03-15 00:00:00", "2026-03-31 23:59:58", "2026-03-31 23:59:59", "2026-04-01 00:00:00",
                             "2026-03-31 23:59:59", "2026-12-31 00:00:00", "2026-02-28 00:00:00"})
        single << scalar(db, QStringLiteral("SELECT ") + answers.arg(QStringLiteral("'%1'").arg(QLatin1String(date))))
                      .toString();
    // At 23:59:59 on 31 March, notes 11, 12 and 13 count: 70 / 30 = 2.3333 in any company, 30 / 20
    // = 1.5 in company 1, last price 2.0. One second later note 14 joins: 150 / 40 = 3.75, 110 /
    // 30 = 3.6667 and 8.0. In February there is no receipt yet, hence n/n/n.
    const QString expected = QStringLiteral(
        "1.0/1.0/1.0;1.0/1.0/1.0;2.3333/1.5/2.0;3.75/3.6667/8.0;2.3333/1.5/2.0;3.75/3.6667/8.0;n/n/n");
    // Both ways are compared with fixed figures and not just with each other, so an error they
    // share would still be caught.
    EXPECT_EQ(perRow.toStdString(), expected.toStdString());
    EXPECT_EQ(single.join(';').toStdString(), expected.toStdString());
}

// The same query text runs three times on one connection, with a change to the receipts between
// runs.
TEST_F(ServerRoutinesTest, RoutineResultsFollowNewData)
{
    const char *sql = "SELECT \"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, '2026-12-31 00:00:00')";
    // This first call gives the session a chance to remember the history before it changes.
    ASSERT_EQ(scalar(db, sql), QVariant(9.0));
    // A receipt committed by another session must be seen, not a remembered value.
    sqlite3 *other = open(QStringLiteral("BRUNO.COSTA"));
    // Note 5 is dated after note 4 and lies before the date asked, so its price of 11.0 must
    // replace 9.0.
    ASSERT_EQ(exec(other, "INSERT INTO TALVO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, DATA_ENTRADA, CODIGO_EMPRESA) VALUES (5, '2026-04-01 00:00:00', 1);"
                          "INSERT INTO TALVO_MAT.ITEM_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_ITEM, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO) VALUES (5, 1, 100, 1, 1, 11.0)"),
              QString());
    EXPECT_EQ(scalar(db, sql), QVariant(11.0));
    // Now the change comes from the asking session itself, and it alters a price without adding a
    // receipt, so a check based on new rows alone would miss it.
    ASSERT_EQ(exec(db, "UPDATE TALVO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = 12.5 WHERE SEQUENCIAL_NOTA_ENTRADA = 5"), QString());
    EXPECT_EQ(scalar(db, sql), QVariant(12.5));
}

// The third argument is the company, with 0 for any. The average is the sum of quantity times
// price divided by the sum of quantities, over the receipts up to the date.
TEST_F(ServerRoutinesTest, AverageCostWeighsByQuantityUpToTheDateInTheCompany)
{
    struct Case { const char *call; QVariant expected; };
    // In order, the priced cases give 320 / 50 = 6.4, 110 / 20 = 5.5 and 290 / 40 = 7.25. The last
    // one includes note 4 from warehouse 2, so the average spans the company's warehouses. A
    // company without receipts, or a date before the first one, gives NULL and not zero.
    const Case cases[] = {
        {"(100, '2026-02-01 10:00:00', 0)", (50.0 + 210.0 + 60.0) / 50.0},
        {"(100, '2026-02-01 10:00:00', 1)", (50.0 + 60.0) / 20.0},
        {"(100, '2026-02-01 10:00:00', 3)", QVariant()},
        {"(100, '2026-01-01 00:00:00', 0)", QVariant()},
        {"(100, '2026-12-31', 1)", (50.0 + 60.0 + 180.0) / 40.0},
    };
    for (const Case &c : cases) {
        const QVariant value = scalar(db, QStringLiteral("SELECT \"TALVO_MAT.CUSTO_MEDIO\"%1").arg(c.call));
        // An invalid QVariant converts to 0.0, so the missing value is checked by itself;
        // otherwise NULL and a cost of zero would look alike.
        if (!c.expected.isValid())
            EXPECT_FALSE(value.isValid()) << c.call;
        else
            EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble()) << c.call;
    }
}

TEST_F(ServerRoutinesTest, CompanyPermissionFollowsTheLogin)
{
    EXPECT_EQ(scalar(db, "SELECT \"TALVO.PERMISSAO_EMPRESA\"(1)").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT \"TALVO.PERMISSAO_EMPRESA\"(2)").toInt(), 0);
    // The login is given in lower case while the permission row holds 'BRUNO.COSTA', so the match
    // depends on the login being brought to upper case.
    sqlite3 *bruno = open(QStringLiteral("bruno.costa"));
    EXPECT_EQ(scalar(bruno, "SELECT \"TALVO.PERMISSAO_EMPRESA\"(1)").toInt(), 0);
    EXPECT_EQ(scalar(bruno, "SELECT \"TALVO.PERMISSAO_EMPRESA\"(2)").toInt(), 1);
}

// Both sessions live in the same process and thread, so a value kept in a global or thread
// variable would show up in the wrong one.
TEST_F(ServerRoutinesTest, SessionStateIsPerConnection)
{
    // The spaces and lower case are deliberate: USER() below must return the name trimmed and in
    // upper case.
    sqlite3 *other = open(QStringLiteral(" bruno.costa "));
    // Before any SET_EMPRESA the company is NULL, not 0.
    EXPECT_FALSE(scalar(db, "SELECT \"TALVO.PKG_TALVO.GET_EMPRESA\"()").isValid());
    scalar(db, "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(2.0)");
    scalar(other, "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(3)");
    // Read only after both sessions have set a value, since shared state would then return 3 to
    // both. The 2.0 passed in comes back as the integer 2.
    EXPECT_EQ(scalar(db, "SELECT \"TALVO.PKG_TALVO.GET_EMPRESA\"()"), QVariant(qlonglong(2)));
    EXPECT_EQ(scalar(other, "SELECT \"TALVO.PKG_TALVO.GET_EMPRESA\"()"), QVariant(qlonglong(3)));

    EXPECT_EQ(scalar(db, "SELECT USER()").toString(), QStringLiteral("ANA.SILVA"));
    EXPECT_EQ(scalar(other, "SELECT USER()").toString(), QStringLiteral("BRUNO.COSTA"));

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime server = QDateTime::fromString(scalar(db, "SELECT SYSDATE()").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(server.isValid());
    // SYSDATE is compared with the local clock. The five seconds allow for the dropped fractions
    // and a slow run, and qAbs accepts a difference in either direction.
    EXPECT_LE(qAbs(server.secsTo(now)), 5);

    scalar(db, "SELECT \"TALVO.SET_NLS_PARAMETERS\"()");
    // The call counter belongs to the session too: one call on db leaves the other at zero.
    EXPECT_EQ(hostdb::nlsParameterCalls(db), 1);
    EXPECT_EQ(hostdb::nlsParameterCalls(other), 0);
}

TEST_F(ServerRoutinesTest, DottedRoutinesAreListedUnderTheirOracleNames)
{
    // SQLite lists a function once for each argument count it is registered with, so a name may
    // appear several times and the check asks for more than zero. The names are put in upper case
    // first because the comparison with = respects case.
    for (const char *name : {"TALVO.PKG_TALVO.GET_EMPRESA", "TALVO.PKG_TALVO.SET_EMPRESA", "TALVO.PERMISSAO_EMPRESA",
                             "TALVO_MAT.F_VALOR_ULTIMA_ENTRADA", "TALVO_MAT.CUSTO_MEDIO", "TALVO.SET_NLS_PARAMETERS",
                             "TALVO.PKG_ERRO.MENSAGEM_ERRO", "TALVO.SET_ROLE",
                             "TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                             "TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", "SYSDATE", "USER", "NVL",
                             "DECODE", "TRUNC", "TO_NUMBER"})
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM pragma_function_list WHERE upper(name) = '%1'").arg(name)).toInt() > 0, true) << name;
}

// Follows entries through the three routines: REGISTRA makes them pending, GRAVA records them and
// ZERA empties the pending list.
TEST_F(ServerRoutinesTest, InconsistenciesAreRecordedOnlyWhenPendingInTheSession)
{
    const char *registra = "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA\"(1, '15/03/2026', 'NF 10', 'Nota de entrada', '10', 'Conta contábil não informada')";
    // scalar() serves here just to run the routine. The result is dropped, but an SQL error would
    // still fail the test.
    scalar(db, registra);
    scalar(db, registra);
    sqlite3 *other = open(QStringLiteral("BRUNO.COSTA"));
    // The other session has nothing pending, so its GRAVA must not record the two entries waiting
    // in db.
    scalar(other, "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 0);

    scalar(db, "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE DATA = '2026-03-15 00:00:00'").toInt(), 2);

    scalar(db, "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"()");
    scalar(db, "SELECT \"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()");
    // The two recorded rows are still there and no third or fourth was added: ZERA clears what is
    // pending and leaves what has been recorded.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 2);
}
