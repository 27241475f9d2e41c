/*
 * Checks which cost objects the report queries list, given the staged selection, the option to
 * include children and the objects the connection's login answers for. The parameterized test adds
 * one requisition per cost object, stages a selection, sets the two scope parameters and compares
 * the objects listed by all four report texts. Two separate tests cover links that could distort
 * the result: a login tied twice to the same object, and a loop among the parents.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

// The staged cost-object list, the descent to children and the rights of the connection's login.
namespace {

using F = ReportFixture;

// One requisition for each cost object of the fixture (4 belongs to another login).
void onePerCostObject(F &f)
{
    for (int objeto : {1, 2, 3, 4, 10})
        f.add(F::Requisicao{.quantidade = 1, .objeto = objeto, .valorLedger = 1});
}

// Keeps the order of the rows, so comparing the result also checks the sort order of the query.
QList<int> costObjects(const QVector<QVariantMap> &rows)
{
    QList<int> out;
    for (const auto &r : rows)
        out << r["CODIGO_OBJETO_CUSTO"].toInt();
    return out;
}

struct ScopeCase
{
    const char *name;
    // At 1 the staged list is ignored; at 0 only staged objects count, so an empty list gives an
    // empty report.
    double todos;
    QList<int> staged;
    const char *incluirFilhos;
    QList<int> listed;
};

// The fixture's objects form a chain in which 1 is the parent of 2 and 2 the parent of 3, while 10
// stands apart. Staging 1 with children therefore gives 1, 2 and 3, and staging 2 gives 2 and 3.
const ScopeCase kScopeCases[] = {
    {"all cost objects the login answers for", 1, {}, "N", {1, 2, 3, 10}},
    {"all, whatever is staged", 1, {10}, "S", {1, 2, 3, 10}},
    {"only the staged object", 0, {1}, "N", {1}},
    {"the staged object and its descendants at any depth", 0, {1}, "S", {1, 2, 3}},
    {"a middle object and its child", 0, {2}, "S", {2, 3}},
    {"several staged objects", 0, {10, 3}, "N", {3, 10}},
    {"the same object staged twice counts once", 0, {3, 3}, "N", {3}},
    {"an object of another login stays out", 0, {4}, "S", {}},
    {"numbers that are no cost object match nothing", 0, {999}, "S", {}},
    {"nothing staged lists nothing", 0, {}, "S", {}},
};

void PrintTo(const ScopeCase &c, std::ostream *os) { *os << c.name; }

class CostObjectScope : public ::testing::TestWithParam<ScopeCase>
{
};

TEST_P(CostObjectScope, ListsTheCostObjectsInScope)
{
    const ScopeCase &c = GetParam();
    F f;
    onePerCostObject(f);
    f.stage(c.staged);
    F::Parametros p;
    p.todosObjCusto = c.todos;
    p.incluirFilhos = QString::fromLatin1(c.incluirFilhos);
    EXPECT_EQ(costObjects(f.run("Q_RelatorioObjetoCusto", p)), c.listed);
    EXPECT_EQ(costObjects(f.run("Q_RelatorioObjetoCustoDetalhe", p)), c.listed);
    // These two texts have no cost-object code among their columns, so only the number of lines
    // can be compared.
    EXPECT_EQ(f.run("Q_Relatorio", p).size(), c.listed.size());
    EXPECT_EQ(f.run("Q_RelatorioDetalhe", p).size(), c.listed.size());
}

INSTANTIATE_TEST_SUITE_P(ReportQueries, CostObjectScope, ::testing::ValuesIn(kScopeCases), [](const auto &info) {
    std::string n = info.param.name;
    for (char &ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(ReportCostObjectRights, ALinkTwiceToTheLoginDoesNotRepeatTheMovement)
{
    F f;
    // Two employee records now share the login and both are linked to object 1. A plain join
    // through them would return each movement twice.
    f.exec("INSERT INTO TALVO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES (3, 'Ana (matrícula 2)',"
           " 'ANA.SILVA');"
           "INSERT INTO TALVO_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (1, 3);");
    f.add(F::Requisicao{.quantidade = 5, .objeto = 1, .valorLedger = 2});
    const int n = f.add(F::Nota{});
    f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
    f.add(n, F::Rateio{.objeto = 1, .valor = 250});
    for (const char *text : {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                             "Q_RelatorioObjetoCustoDetalhe"}) {
        // Sums are compared, not lines, so one check fits summaries and analytic texts alike.
        double quantity = 0, value = 0;
        for (const auto &r : f.run(text)) {
            quantity += r["QUANTIDADE"].toDouble();
            value += r["VALOR"].toDouble();
        }
        // 5 requisitioned plus 4 applied make 9; 5 × 2 plus 0.25 × 4 × 10 make 20. Doubled rows
        // would show 18 and 40.
        EXPECT_DOUBLE_EQ(quantity, 9) << text;
        EXPECT_DOUBLE_EQ(value, 20) << text;
    }
}

TEST(ReportCostObjectRights, ALoopInTheParentLinksEndsTheDescent)
{
    F f;
    // Closes the chain into a ring. The descent from 2 reaches 3, then 1, then 2 again, and must
    // stop there with each object listed once.
    f.exec("UPDATE TALVO_GER.OBJETO_CUSTO SET CODIGO_OBJETO_CUSTO_PAI = 3 WHERE CODIGO_OBJETO_CUSTO = 1");
    onePerCostObject(f);
    f.stage({2});
    F::Parametros p;
    p.todosObjCusto = 0;
    p.incluirFilhos = "S";
    EXPECT_EQ(costObjects(f.run("Q_RelatorioObjetoCusto", p)), (QList<int>{1, 2, 3}));
}

} // namespace
