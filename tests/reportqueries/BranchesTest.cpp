/*
 * Runs the report's analytic queries against a fixture database, one kind of source row at a time,
 * and checks which movement lines come out. A table of cases pairs a function that inserts rows
 * with one that adjusts the query parameters and with the lines expected; a single parameterized
 * test applies them in that order and compares both analytic texts with the same list. Two further
 * tests insert one row of each branch together, to check where document, user and entry date come
 * from and where the period begins and ends. A new fixture is built for each case, so rows of one
 * case can't reach another.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <functional>

// Which source rows each branch turns into movement lines, and how each gate switches it off.
namespace {

using F = ReportFixture;

struct BranchCase
{
    // Also becomes the suffix of the test's name once other characters turn into underscores, so
    // two cases must still differ after that replacement.
    const char *name;
    // Inserts the source rows; it runs before the parameters are built, so it can't depend on
    // them.
    std::function<void(F &)> setup;
    // Receives default parameters and changes only what the case is about.
    std::function<void(F::Parametros &)> params;
    // Expected lines of the analytic family text: TIPO, QUANTIDADE, VALOR; empty when nothing is listed.
    QList<std::tuple<QString, double, double>> expected;
};

// Keeps the default parameters, under which stock, direct materials and direct services are all
// listed; the gate cases set one of them to 0.
void noParams(F::Parametros &) {}

// VALOR is the total of the line, not a unit price: 5 units at a ledger value of 2.5 give 12.5.
// Where a row has both an item and a ledger value they differ, so the total tells which one was
// used; the item's 9 would have given 45.
const BranchCase kBranchCases[] = {
    {"material requisition valued from its ledger entry",
     [](F &f) { f.add(F::Requisicao{.quantidade = 5, .valorItem = 9, .valorLedger = 2.5}); }, noParams,
     {{"R", 5, 12.5}}},
    {"material requisition without ledger entry valued from its item",
     [](F &f) { f.add(F::Requisicao{.quantidade = 5, .valorItem = 9, .comLedger = false}); }, noParams,
     {{"R", 5, 45}}},
    {"material requisition with a NULL ledger value falls back to the item",
     [](F &f) { f.add(F::Requisicao{.quantidade = 2, .valorItem = 3}); }, noParams, {{"R", 2, 6}}},
    {"transfer requisitions are not consumption",
     [](F &f) { f.add(F::Requisicao{.quantidade = 5, .valorLedger = 1, .tipoMovimentacao = 2}); }, noParams, {}},
    {"stock gate closed", [](F &f) { f.add(F::Requisicao{.quantidade = 5, .valorLedger = 1}); },
     [](F::Parametros &p) { p.estoque = 0; }, {}},
    {"product requisition keyed in units",
     [](F &f) { f.add(F::RequisicaoProduto{.quantidade = 3, .peso = 40, .valorItem = 2}); }, noParams,
     {{"R", 3, 6}}},
    {"product requisition keyed in kilograms contributes its weight",
     [](F &f) {
         // The weight replaces the quantity instead of multiplying it: 40 at the item's 2 gives
         // 80, while the keyed 3 plays no part. The ledger entry is left out so that the item's
         // value applies.
         f.add(F::RequisicaoProduto{.quantidade = 3, .peso = 40, .unidade = "kg", .valorItem = 2,
                                    .comLedger = false});
     },
     noParams, {{"R", 40, 80}}},
    {"product requisition valued through the product ledger",
     [](F &f) { f.add(F::RequisicaoProduto{.quantidade = 3, .valorItem = 2, .valorLedger = 7}); }, noParams,
     {{"R", 3, 21}}},
    {"product requisition of a type other than requisition is left out",
     [](F &f) { f.add(F::RequisicaoProduto{.quantidade = 3, .valorItem = 2, .tipoMovimentacao = 2}); }, noParams,
     {}},
    {"product requisition gate closed", [](F &f) { f.add(F::RequisicaoProduto{.quantidade = 3, .valorItem = 2}); },
     [](F::Parametros &p) { p.estoque = 0; }, {}},
    {"return is negative and valued from its ledger entry",
     [](F &f) { f.add(F::Devolucao{.quantidade = 4, .valorLedger = 1.25}); }, noParams, {{"D", -4, -5}}},
    {"return without ledger value is valued by the average cost, rounded to 3 places",
     [](F &f) {
         // The average is weighted by quantity: (2 × 1 + 1 × 2) / 3 = 4/3, so three returned units
         // come to -4. A plain mean of the two prices would be 1.5 and give -4.5.
         f.entrada(100, 1.0, "2026-01-02 00:00:00", 2);
         f.entrada(100, 2.0, "2026-01-03 00:00:00", 1); // average 4/3 = 1.333
         f.add(F::Devolucao{.quantidade = 3, .comLedger = false});
     },
     noParams, {{"D", -3, -4}}},
    {"return with no average cost is valued at 0", [](F &f) { f.add(F::Devolucao{.quantidade = 3}); }, noParams,
     {{"D", -3, 0}}},
    {"return gate closed", [](F &f) { f.add(F::Devolucao{.quantidade = 4, .valorLedger = 1}); },
     [](F::Parametros &p) { p.estoque = 0; }, {}},
    {"direct application of a material",
     [](F &f) {
         // The note goes in first because its returned key ties the item and the allocation to it.
         // The line is worth the allocated share of the note times quantity times unit value: 250
         // of 1000 is 0.25, and 0.25 × 4 × 10 = 10.
         const int n = f.add(F::Nota{});
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
         f.add(n, F::Rateio{.valor = 250});
     },
     noParams, {{"A", 4, 10}}},
    {"direct application of a material, materials gate closed",
     [](F &f) {
         // Same rows as the case before, which lists one line, so the closed gate alone accounts
         // for the empty result.
         const int n = f.add(F::Nota{});
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
         f.add(n, F::Rateio{.valor = 250});
     },
     [](F::Parametros &p) { p.adMaterial = 0; }, {}},
    {"direct application of a service",
     [](F &f) {
         const int n = f.add(F::Nota{});
         f.add(n, F::ItemEntrada{.material = 300, .quantidade = 2, .valorUnitario = 50});
         // The allocation has to name the same material as the item. Half of the note is allocated
         // here, so the value is 0.5 × 2 × 50 = 50.
         f.add(n, F::Rateio{.material = 300, .valor = 500});
     },
     noParams, {{"A", 2, 50}}},
    {"direct application of a service, services gate closed",
     [](F &f) {
         const int n = f.add(F::Nota{});
         f.add(n, F::ItemEntrada{.material = 300, .quantidade = 2, .valorUnitario = 50});
         f.add(n, F::Rateio{.material = 300, .valor = 500});
     },
     [](F::Parametros &p) { p.adServico = 0; }, {}},
    {"stocked receipt items are no direct application",
     [](F &f) {
         const int n = f.add(F::Nota{});
         // Only this flag differs from the listed material case.
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10, .aplicacaoDireta = false});
         f.add(n, F::Rateio{.valor = 250});
     },
     noParams, {}},
    {"a receipt note without category contributes nothing",
     [](F &f) {
         const int n = f.add(F::Nota{.categoria = std::nullopt});
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
         f.add(n, F::Rateio{.valor = 250});
     },
     noParams, {}},
    {"a direct application without last-entry value is dropped",
     [](F &f) {
         const int n = f.add(F::Nota{});
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
         f.add(n, F::Rateio{.valor = 250});
         // Has to follow the inserts, since it blanks the unit value of rows already stored. There
         // is no WHERE clause, so no receipt item keeps a value that the last-entry lookup could
         // find.
         f.exec("UPDATE TALVO_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = NULL");
     },
     noParams, {}},
    {"receipt note with a zero total: its direct applications have no value and are dropped",
     [](F &f) {
         // The share is the allocated value divided by this total, so a zero total leaves no share
         // to compute.
         const int n = f.add(F::Nota{.valorTotal = 0});
         f.add(n, F::ItemEntrada{.quantidade = 4, .valorUnitario = 10});
         f.add(n, F::Rateio{.valor = 250});
         // An unrelated line that must survive: it shows that the zero total removes the note's
         // own line without failing or emptying the whole query.
         f.add(F::Requisicao{.quantidade = 1, .valorLedger = 3});
     },
     noParams, {{"R", 1, 3}}},
};

// GoogleTest finds this overload through the type's namespace and shows the case name in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const BranchCase &c, std::ostream *os) { *os << c.name; }

// Only carries the parameter; the database fixture is created in the test body.
class Branches : public ::testing::TestWithParam<BranchCase>
{
};

TEST_P(Branches, ListsTheMovementLinesOfTheBranch)
{
    const BranchCase &c = GetParam();
    F f;
    c.setup(f);
    F::Parametros p;
    c.params(p);
    // Both analytic texts run on the same rows and must agree, so a branch changed in one query
    // has to be changed in the other.
    for (const char *text : {"Q_RelatorioDetalhe", "Q_RelatorioObjetoCustoDetalhe"}) {
        const auto rows = f.run(QString::fromLatin1(text), p);
        // Stops the test on a different count, because the loop below indexes the expected list by
        // row number.
        ASSERT_EQ(rows.size(), c.expected.size()) << text;
        for (int i = 0; i < rows.size(); ++i) {
            // Lines are compared by position. No case expects more than one line, so the table
            // doesn't depend on the queries' sort order; a case with several lines would.
            const auto &[tipo, quantidade, valor] = c.expected.at(i);
            EXPECT_EQ(rows[i]["TIPO"].toString(), tipo) << text;
            EXPECT_DOUBLE_EQ(rows[i]["QUANTIDADE"].toDouble(), quantidade) << text;
            // The value passes through divisions and products, so it gets an absolute tolerance.
            EXPECT_NEAR(rows[i]["VALOR"].toDouble(), valor, 1e-9) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ReportQueries, Branches, ::testing::ValuesIn(kBranchCases),
                         [](const auto &info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "stock gate closed" becomes "stock_gate_closed". The cast matters
                             // because isalnum is undefined for negative char values.
                             for (char &ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Documents, users and entry dates come from the header first and the ledger second, per branch.
TEST(ReportBranches, DocumentUserAndEntryDateOfEachBranch)
{
    F f;
    // Null document and user in the header force both to come from the ledger entry, which
    // supplies L1001 and CRIADOR.
    f.add(F::Requisicao{.documento = QString(), .solicitante = QString(), .valorLedger = 1,
                        .digitacao = "2026-01-10 08:30:00"});
    f.add(F::RequisicaoProduto{.documento = "PR-9", .usuario = "PAULA", .valorLedger = 1,
                               .digitacao = "2026-01-11 09:00:00"});
    f.add(F::Devolucao{.valorLedger = 1, .documento = "DV-3", .usuario = "JOSE", .digitacao = "2026-01-12 10:00:00"});
    // A receipt note has no separate document text: its number becomes the document and its own
    // date the entry date.
    const int n = f.add(F::Nota{.numero = 4711, .data = "2026-01-13 00:00:00", .usuario = "RECEBEDOR"});
    f.add(n, F::ItemEntrada{.quantidade = 1, .valorUnitario = 10});
    f.add(n, F::Rateio{.valor = 100});

    const auto rows = f.run("Q_RelatorioDetalhe");
    ASSERT_EQ(rows.size(), 4);
    // Keyed by document so that row order doesn't matter. The four documents must stay distinct,
    // or one row would overwrite another.
    QMap<QString, QVariantMap> byDocument;
    for (const auto &r : rows)
        byDocument.insert(r["DOCUMENTO"].toString(), r);
    // Must be an assertion: operator[] on a missing key would insert an empty row and blur the
    // failures that follow.
    ASSERT_TRUE(byDocument.contains("L1001")) << "header without document falls back to the ledger";
    EXPECT_EQ(byDocument["L1001"]["USUARIO"].toString(), "CRIADOR");
    EXPECT_EQ(byDocument["L1001"]["DATA_ENTRADA"].toDateTime(), QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
    EXPECT_EQ(byDocument["PR-9"]["USUARIO"].toString(), "PAULA");
    EXPECT_EQ(byDocument["DV-3"]["USUARIO"].toString(), "JOSE");
    EXPECT_EQ(byDocument["DV-3"]["DESC_TIPO"].toString(), QString::fromUtf8("DEVOLUÇÃO"));
    EXPECT_EQ(byDocument["PR-9"]["DESC_TIPO"].toString(), QString::fromUtf8("REQUISIÇÃO"));
    EXPECT_EQ(byDocument["4711"]["USUARIO"].toString(), "RECEBEDOR");
    EXPECT_EQ(byDocument["4711"]["DESC_TIPO"].toString(), QString::fromUtf8("APLICAÇÃO DIRETA"));
    EXPECT_EQ(byDocument["4711"]["DATA_ENTRADA"].toDateTime(), QDateTime(QDate(2026, 1, 13), QTime(0, 0)));
}

// The period covers whole days: anything dated on the final day counts, nothing before the first.
TEST(ReportBranches, PeriodCoversWholeDays)
{
    struct DateCase
    {
        const char *data;
        bool included;
    };
    // Pairs of instants on either side of both limits of the default period, January 2026, with
    // extra ones in the last ten seconds of the final day, where an end limit set slightly too
    // early would lose rows.
    const DateCase cases[] = {
        {"2025-12-31 23:59:59", false}, {"2026-01-01 00:00:00", true}, {"2026-01-31 23:59:50", true},
        {"2026-01-31 23:59:55", true},  {"2026-01-31 23:59:59", true}, {"2026-02-01 00:00:00", false},
    };
    for (const DateCase &c : cases) {
        F f;
        const QString data = QString::fromLatin1(c.data);
        // One row per branch, all with the same date. A branch with a different limit would make
        // the count something between 0 and 4.
        f.add(F::Requisicao{.quantidade = 1, .data = data, .documento = "1", .valorLedger = 1});
        f.add(F::RequisicaoProduto{.quantidade = 1, .data = data, .documento = "2", .valorLedger = 1});
        f.add(F::Devolucao{.quantidade = 1, .data = data, .valorLedger = 1, .documento = "3"});
        const int n = f.add(F::Nota{.numero = 4, .data = data});
        f.add(n, F::ItemEntrada{.quantidade = 1, .valorUnitario = 10});
        f.add(n, F::Rateio{.valor = 100});
        F::Parametros p;
        // The last-entry value is looked up at the final day; keep it defined for late receipts.
        f.entrada(100, 10, "2025-12-01 00:00:00");
        const auto rows = f.run("Q_RelatorioDetalhe", p);
        EXPECT_EQ(rows.size(), c.included ? 4 : 0) << c.data;
    }
}

} // namespace
