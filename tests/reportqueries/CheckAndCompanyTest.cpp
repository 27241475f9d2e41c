#include "ReportFixture.h"

#include "dataaccess/DatabaseError.h"

#include "report/queries/QueryText.h"

#include <gtest/gtest.h>

// The cost-object check of a typed line and the company list of the report screen.
namespace {

using F = ReportFixture;

QVector<QVariantMap> check(F &f, const QString &typed)
{
    db::Query &q = f.query();
    q.close();
    q.setSql(report::QueryText::lines("Q_ValidaObjetoCusto"));
    q.paramByName("codigo_objeto_custo").setAsString(typed);
    q.open();
    QVector<QVariantMap> rows;
    for (q.first(); !q.eof(); q.next())
        rows << QVariantMap{{"codigo_objeto_custo", q.fieldByName("codigo_objeto_custo").value().toQVariant()},
                            {"descricao", q.fieldByName("descricao").value().toQVariant()}};
    return rows;
}

TEST(ReportCostObjectCheck, AcceptsOnlyCostObjectsOfTheLoginOncePerCode)
{
    F f;
    // A second employee record of the same login answers for cost object 2 as well.
    f.exec("INSERT INTO TALVO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES (3, 'Ana', 'ANA.SILVA');"
           "INSERT INTO TALVO_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (2, 3);");
    struct Case
    {
        const char *typed;
        int code; // 0: refused
    };
    // As the host's server reads a text compared with a number: "10.0" and "1e1" are 10, "10.5" is no code.
    const Case cases[] = {{"2", 2},    {" 2 ", 2},   {"10", 10},   {"10.0", 10}, {"1e1", 10}, {"1.0E1", 10},
                          {"10.5", 0}, {"4", 0},     {"999", 0},   {"abc", 0},   {"2x", 0},   {"", 0}};
    for (const Case &c : cases) {
        // A line that is no number matches nothing on either server.
        const auto rows = check(f, QString::fromLatin1(c.typed));
        if (c.code == 0) {
            EXPECT_TRUE(rows.isEmpty()) << '"' << c.typed << '"';
            continue;
        }
        ASSERT_EQ(rows.size(), 1) << '"' << c.typed << '"';
        EXPECT_EQ(rows[0]["codigo_objeto_custo"].toInt(), c.code);
    }
    EXPECT_EQ(check(f, "1")[0]["descricao"].toString(), QString::fromUtf8("Administração"));
}

TEST(ReportCompanyList, AllFirstThenPermittedCompaniesWithTheirCodes)
{
    F f;
    f.exec("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'Gama'), (100, 'Delta');"
           "INSERT INTO TALVO.USUARIO_EMPRESA VALUES ('ANA.SILVA', 1), ('ANA.SILVA', 7), ('ANA.SILVA', 100),"
           " ('JOAO.SOUZA', 2);");
    db::Query &q = f.query();
    q.close();
    q.setSql(report::QueryText::lines("q_Empresa"));
    q.open();
    QList<QPair<int, QString>> rows;
    for (q.first(); !q.eof(); q.next())
        rows << qMakePair(int(q.fieldByName("CODIGO_EMPRESA").asInteger()), q.fieldByName("RAZAO_SOCIAL").asString());
    EXPECT_EQ(rows, (QList<QPair<int, QString>>{{0, " <Todas>"},
                                                 {1, "( 01) Alfa Ltda"},
                                                 {7, "( 07) Gama"},
                                                 {100, "( 100) Delta"}}));
}

} // namespace
