/*
 * Runs the report texts against small sets of movements and checks which columns are filled, which
 * lines merge, how they are ordered and which movements a filter keeps. Each test builds its own
 * fixture, so the expected counts and totals depend on nothing but the movements it adds. The
 * shape cases are a table driven by one parameterised test; the other tests mostly loop over
 * several texts with the same data, so a rule is held to be the same across layouts.
 */
#include "ReportFixture.h"

#include <QLocale>

#include <gtest/gtest.h>

// Which columns each text fills for the chosen levels, how lines group and in which order they come.
namespace {

using F = ReportFixture;

// Two materials of family 10 charged to two cost objects, by two documents.
void twoObjectsTwoMaterials(F &f)
{
    // Material 200 normally belongs to family 20. Moving it to family 10 leaves cost object,
    // material and document as the differences between the two lines, so hiding those levels can
    // merge them.
    f.exec("UPDATE TALVO_MAT.MATERIAL SET CODIGO_FAMILIA = 10 WHERE CODIGO_MATERIAL = 200");
    f.add(F::Requisicao{.material = 100, .quantidade = 1, .objeto = 1, .documento = "1", .valorLedger = 1});
    f.add(F::Requisicao{.material = 200, .quantidade = 2, .objeto = 10, .documento = "2", .valorLedger = 1});
}

// One row of the table: params changes the default parameters, rows is the exact number of lines
// expected, and name serves both as failure text and as test name.
struct ShapeCase
{
    const char *name;
    const char *text;
    std::function<void(F::Parametros &)> params;
    int rows;
    std::function<void(const QVariantMap &)> check; // on the first row
};

const ShapeCase kShapeCases[] = {
    {"family summary with every level", "Q_Relatorio", [](F::Parametros &p) { p.tipo = 0; }, 2,
     [](const QVariantMap &r) {
         // With tipo 0 the document columns stay empty. Two lines remain because the movements
         // differ in cost object and material, and the one of cost object 1 comes first.
         EXPECT_TRUE(r["TIPO"].isNull());
         EXPECT_TRUE(r["DOCUMENTO"].isNull());
         EXPECT_TRUE(r["USUARIO"].isNull());
         EXPECT_TRUE(r["DESC_TIPO"].isNull());
         EXPECT_EQ(r["CODIGO_FAMILIA"].toInt(), 10);
         EXPECT_EQ(r["DESC_FAMILIA"].toString(), QString::fromUtf8("10 - Elétricos"));
         EXPECT_EQ(r["DESC_OBJETO_CUSTO"].toString(), QString::fromUtf8("1 - Administração"));
         EXPECT_EQ(r["CODIGO_MATERIAL"].toInt(), 100);
         EXPECT_EQ(r["DESC_MATERIAL"].toString(), "Cabo");
         EXPECT_EQ(r["UND_MATERIAL"].toString(), "UN");
     }},
    {"family summary without cost objects merges them", "Q_Relatorio",
     [](F::Parametros &p) { p.tipo = 0; p.exibeObjeto = 0; p.exibeMaterial = 0; }, 1,
     [](const QVariantMap &r) {
         // Nothing visible separates the two movements any more, so their quantities 1 and 2 add
         // up to one line of 3.
         EXPECT_TRUE(r["DESC_OBJETO_CUSTO"].isNull());
         EXPECT_TRUE(r["CODIGO_MATERIAL"].isNull());
         EXPECT_TRUE(r["DESC_MATERIAL"].isNull());
         EXPECT_TRUE(r["UND_MATERIAL"].isNull());
         EXPECT_DOUBLE_EQ(r["QUANTIDADE"].toDouble(), 3);
     }},
    {"last purchase keeps one line per material even when materials are hidden", "Q_Relatorio",
     [](F::Parametros &p) { p.tipo = 0; p.exibeObjeto = 0; p.exibeMaterial = 0; p.valor = 1; }, 2,
     [](const QVariantMap &r) {
         // With valor 1 the material code still splits the lines, 2 instead of the 1 in the case
         // above, although its name and unit stay hidden.
         EXPECT_EQ(r["CODIGO_MATERIAL"].toInt(), 100);
         EXPECT_TRUE(r["DESC_MATERIAL"].isNull());
         EXPECT_TRUE(r["UND_MATERIAL"].isNull());
     }},
    {"documents kept with tipo 1", "Q_Relatorio", [](F::Parametros &p) { p.exibeObjeto = 0; }, 2,
     [](const QVariantMap &r) {
         // The default tipo 1 is kept here, so document, user and movement type are filled from
         // the requisition itself.
         EXPECT_EQ(r["TIPO"].toString(), "R");
         EXPECT_EQ(r["DOCUMENTO"].toString(), "1");
         EXPECT_EQ(r["USUARIO"].toString(), "CARLOS");
         EXPECT_EQ(r["DESC_TIPO"].toString(), QString::fromUtf8("REQUISIÇÃO"));
     }},
    {"cost-object summary with families", "Q_RelatorioObjetoCusto", [](F::Parametros &p) { p.tipo = 0; }, 2,
     [](const QVariantMap &r) {
         EXPECT_EQ(r["CODIGO_OBJETO_CUSTO"].toInt(), 1);
         EXPECT_EQ(r["DESC_OBJETO_CUSTO"].toString(), QString::fromUtf8("1 - Administração"));
         EXPECT_EQ(r["CLASSIFICACAO_OBJETO"].toString(), "1");
         EXPECT_EQ(r["CODIGO_FAMILIA"].toInt(), 10);
         // This layout gives the family name alone, where Q_Relatorio puts the code in front of
         // it.
         EXPECT_EQ(r["DESC_FAMILIA"].toString(), QString::fromUtf8("Elétricos"));
     }},
    {"cost-object summary without families or materials keeps cost objects apart", "Q_RelatorioObjetoCusto",
     [](F::Parametros &p) { p.tipo = 0; p.exibeFamilia = 0; p.exibeMaterial = 0; }, 2,
     [](const QVariantMap &r) {
         // Both levels below the cost object are hidden, yet objects 1 and 10 still give a line
         // each.
         EXPECT_TRUE(r["CODIGO_FAMILIA"].isNull());
         EXPECT_TRUE(r["DESC_FAMILIA"].isNull());
         EXPECT_TRUE(r["CODIGO_MATERIAL"].isNull());
         EXPECT_EQ(r["CODIGO_OBJETO_CUSTO"].toInt(), 1);
     }},
    {"period echoed", "Q_RelatorioObjetoCustoDetalhe", [](F::Parametros &) {}, 2,
     [](const QVariantMap &r) {
         // The period comes back as it was bound, with both ends at midnight.
         EXPECT_EQ(r["P_DATA_INICIAL"].toDateTime(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
         EXPECT_EQ(r["P_DATA_FINAL"].toDateTime(), QDateTime(QDate(2026, 1, 31), QTime(0, 0)));
     }},
};

// GoogleTest finds this overload by argument lookup and prints the case name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const ShapeCase &c, std::ostream *os) { *os << c.name; }

class Shaping : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(Shaping, FillsTheColumnsOfTheChosenLevels)
{
    const ShapeCase &c = GetParam();
    F f;
    twoObjectsTwoMaterials(f);
    F::Parametros p;
    c.params(p);
    const auto rows = f.run(QString::fromLatin1(c.text), p);
    // A wrong count has to stop the test here, since the next line reads the first row.
    ASSERT_EQ(rows.size(), c.rows);
    c.check(rows[0]);
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so "period echoed"
// becomes period_echoed. Case names must still differ after this replacement. The cast is needed
// because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(ReportQueries, Shaping, ::testing::ValuesIn(kShapeCases), [](const auto &info) {
    std::string n = info.param.name;
    for (char &ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// The entry moment groups lines even where the layout does not print it.
TEST(ReportGrouping, EntryMomentKeepsLinesApart)
{
    F f;
    // The two requisitions differ in entry time and quantity alone; document, material, cost
    // object and movement date are the defaults.
    f.add(F::Requisicao{.quantidade = 1, .valorLedger = 1, .digitacao = "2026-01-10 08:00:00"});
    f.add(F::Requisicao{.quantidade = 2, .valorLedger = 1, .digitacao = "2026-01-10 17:30:00"});
    F::Parametros summary;
    summary.tipo = 0;
    const auto family = f.run("Q_Relatorio", summary);
    ASSERT_EQ(family.size(), 2);
    // The family summary shows the entry date without its time, so both lines look alike in this
    // column although the time kept them apart.
    EXPECT_EQ(family[0]["DATA_ENTRADA"].toDateTime(), QDateTime(QDate(2026, 1, 10), QTime(0, 0)));
    EXPECT_EQ(family[1]["DATA_ENTRADA"].toDateTime(), QDateTime(QDate(2026, 1, 10), QTime(0, 0)));
    // The order of two such lines is not fixed by the test, so it checks the sum 1 + 2 here and a
    // set of times below.
    EXPECT_DOUBLE_EQ(family[0]["QUANTIDADE"].toDouble() + family[1]["QUANTIDADE"].toDouble(), 3);
    for (const char *text : {"Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe", "Q_RelatorioObjetoCustoDetalhe"}) {
        const auto rows = f.run(text, summary);
        ASSERT_EQ(rows.size(), 2) << text;
        QSet<QTime> times{rows[0]["DATA_ENTRADA"].toDateTime().time(), rows[1]["DATA_ENTRADA"].toDateTime().time()};
        EXPECT_EQ(times, (QSet<QTime>{QTime(8, 0), QTime(17, 30)})) << text;
    }
}

TEST(ReportGrouping, GroupsNettingToZeroAreDropped)
{
    struct Case
    {
        const char *returnEntered;
        int lines;
    };
    // The return of 10 cancels the requisition of 10 when both were entered at the same moment,
    // and the line disappears. Entered a day later, it falls into another group, neither group
    // nets to zero and both lines stay.
    for (const Case &c : {Case{"2026-01-10 10:00:00", 0}, Case{"2026-01-11 10:00:00", 2}}) {
        F f;
        f.add(F::Requisicao{.quantidade = 10, .valorLedger = 1, .digitacao = "2026-01-10 10:00:00"});
        f.add(F::Devolucao{.quantidade = 10, .valorLedger = 1, .digitacao = QString::fromLatin1(c.returnEntered)});
        F::Parametros summary;
        summary.tipo = 0;
        for (const char *text : {"Q_Relatorio", "Q_RelatorioObjetoCusto"})
            EXPECT_EQ(f.run(text, summary).size(), c.lines) << text << " " << c.returnEntered;
    }
}

// Quantities in tenths (a material kept in KG) sum as the server's decimal numbers do: lines that
// net to zero leave no line with a residue and an absurd average, and 0,1 + 0,2 is exactly 0,3.
TEST(ReportGrouping, SumsOfTenthsAreDecimal)
{
    struct Case
    {
        const char *name;
        double returned; // a return of this quantity, entered with the two requisitions
        int lines;
        double quantity, value;
    };
    // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, so taking 0.3 away would leave
    // a tiny residue and a line that should not exist. The value of the second case is 0.1 × 0.1 +
    // 0.2 × 0.1 = 0.03.
    const Case cases[] = {{"tenths netting to zero", 0.3, 0, 0, 0}, {"sum of tenths", 0, 1, 0.3, 0.03}};
    for (const Case &c : cases) {
        F f;
        f.add(F::Requisicao{.material = 200, .quantidade = 0.1, .documento = "1", .valorLedger = 0.1});
        f.add(F::Requisicao{.material = 200, .quantidade = 0.2, .documento = "2", .valorLedger = 0.1});
        if (c.returned != 0)
            f.add(F::Devolucao{.material = 200, .quantidade = c.returned, .valorLedger = 0.1});
        F::Parametros summary;
        summary.tipo = 0;
        for (const char *text : {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                 "Q_RelatorioObjetoCustoDetalhe"}) {
            const auto rows = f.run(text, summary);
            ASSERT_EQ(rows.size(), c.lines) << text << ": " << c.name;
            // An empty result is the expected outcome here, and there is no first row to read.
            if (c.lines == 0)
                continue;
            const double quantity = rows[0]["QUANTIDADE"].toDouble();
            // Exact comparison is intended: EXPECT_DOUBLE_EQ would accept the binary sum as well.
            // The shortest text form below shows the same difference, 0.3 against
            // 0.30000000000000004. The average is a quotient, so it gets a tolerance.
            EXPECT_EQ(quantity, c.quantity) << text;
            EXPECT_EQ(QString::number(quantity, 'f', QLocale::FloatingPointShortest), "0.3") << text;
            EXPECT_EQ(rows[0]["VALOR"].toDouble(), c.value) << text;
            EXPECT_NEAR(rows[0]["VALOR_UNITARIO_MEDIO"].toDouble(), 0.1, 1e-12) << text;
        }
    }
}

TEST(ReportGrouping, CommitmentSplitsAnalyticLines)
{
    F f;
    // The commitment is the one grouping difference between these requisitions, as both use the
    // default document. The detail text keeps them apart, while the family summary with tipo 0
    // joins them.
    f.add(F::Requisicao{.quantidade = 1, .valorLedger = 1, .empenho = 7});
    f.add(F::Requisicao{.quantidade = 2, .valorLedger = 1});
    const auto rows = f.run("Q_RelatorioDetalhe");
    EXPECT_EQ(rows.size(), 2);
    F::Parametros summary;
    summary.tipo = 0;
    EXPECT_EQ(f.run("Q_Relatorio", summary).size(), 1);
}

TEST(ReportOrdering, DocumentsAndFamilyCaptionsSortAsTextCostObjectsByCode)
{
    F f;
    f.add(F::Requisicao{.objeto = 2, .documento = "9", .valorLedger = 1});
    f.add(F::Requisicao{.objeto = 2, .documento = "10", .valorLedger = 1});
    f.add(F::Requisicao{.objeto = 10, .documento = "5", .valorLedger = 1});
    f.add(F::Devolucao{.objeto = 2, .valorLedger = 1, .documento = "99"});
    f.add(F::Requisicao{.material = 200, .objeto = 2, .documento = "1", .valorLedger = 1});

    // Collects one column as text in row order, so a whole ordering is compared in a single
    // expectation.
    auto column = [](const QVector<QVariantMap> &rows, const char *name) {
        QStringList out;
        for (const auto &r : rows)
            out << r[name].toString();
        return out;
    };
    const auto family = f.run("Q_RelatorioDetalhe");
    EXPECT_EQ(column(family, "CODIGO_FAMILIA"), (QStringList{"10", "10", "10", "10", "20"}));
    // Captions compare as text, so "10 - Fábrica" precedes "2 - Manutenção" within family 10. The
    // last entry is cost object 2 again, under family 20.
    EXPECT_EQ(column(family, "DESC_OBJETO_CUSTO"),
              (QStringList{QString::fromUtf8("10 - Fábrica"), QString::fromUtf8("2 - Manutenção"),
                           QString::fromUtf8("2 - Manutenção"), QString::fromUtf8("2 - Manutenção"),
                           QString::fromUtf8("2 - Manutenção")}));
    // Return 99 comes before requisitions 10 and 9 although it would sort last as text, so
    // movement kind ranks above document. Between the requisitions, "10" precedes "9" as text
    // does.
    EXPECT_EQ(column(family, "DOCUMENTO"), (QStringList{"5", "99", "10", "9", "1"}));

    const auto byObject = f.run("Q_RelatorioObjetoCustoDetalhe");
    // Here the code sorts as a number, so 2 precedes 10. Within object 2, family 10 gives
    // documents 99, 10 and 9, then family 20 gives 1.
    EXPECT_EQ(column(byObject, "CODIGO_OBJETO_CUSTO"), (QStringList{"2", "2", "2", "2", "10"}));
    EXPECT_EQ(column(byObject, "DOCUMENTO"), (QStringList{"99", "10", "9", "1", "5"}));

    // Hidden families sort last in the cost-object summary's family level (NULLs last).
    F::Parametros noFamily;
    noFamily.exibeFamilia = 0;
    // tipo stays 1, so hiding the family merges nothing and the five movements keep their five
    // lines.
    EXPECT_EQ(column(f.run("Q_RelatorioObjetoCusto", noFamily), "CODIGO_OBJETO_CUSTO"),
              (QStringList{"2", "2", "2", "2", "10"}));
}

TEST(ReportFilters, EachFilterKeepsItsMovementsAndZeroMeansAll)
{
    F f;
    f.exec("INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,"
           " CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES"
           " (500, 'Sem grupo', 'UN', 20, NULL, 1, 'M'), (600, 'Sem família', 'UN', NULL, 1, 1, 'M')");
    // The quantities are powers of two, so a total tells exactly which movements were listed: 5
    // can only be 1 + 4. Material 200 has home warehouse 1 but moves in warehouse 2, which shows
    // that the warehouse and company filters follow the movement and not the material.
    f.add(F::Requisicao{.material = 100, .quantidade = 1, .almoxarifado = 1, .valorLedger = 1});
    f.add(F::Requisicao{.material = 200, .quantidade = 2, .almoxarifado = 2, .valorLedger = 1});
    f.add(F::Requisicao{.material = 500, .quantidade = 4, .almoxarifado = 1, .valorLedger = 1});
    f.add(F::Requisicao{.material = 600, .quantidade = 8, .almoxarifado = 1, .valorLedger = 1});

    struct Case
    {
        const char *name;
        std::function<void(F::Parametros &)> set;
        double quantity; // total listed
    };
    // Material 600 has no family, so its 8 is missing from each total, even under group 1, to
    // which it belongs. Unfiltered, 1 + 2 + 4 = 7 remain; family 20 keeps 2 + 4 = 6.
    const Case cases[] = {
        {"no filter lists a material without group, never one without family", [](F::Parametros &) {}, 7},
        {"material", [](F::Parametros &p) { p.material = 200; }, 2},
        {"warehouse", [](F::Parametros &p) { p.almoxarifado = 2; }, 2},
        {"company of the warehouse", [](F::Parametros &p) { p.empresa = 1; }, 5},
        {"family", [](F::Parametros &p) { p.familia = 20; }, 6},
        {"group excludes the material without group", [](F::Parametros &p) { p.grupo = 1; }, 1},
        {"filters combine", [](F::Parametros &p) { p.familia = 20; p.empresa = 2; }, 2},
    };
    for (const Case &c : cases)
        for (const char *text : {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                 "Q_RelatorioObjetoCustoDetalhe"}) {
            F::Parametros p;
            c.set(p);
            double total = 0;
            // Summing the lines makes the check independent of how a layout groups them, so the
            // same expected total holds for the four texts.
            for (const auto &r : f.run(text, p))
                total += r["QUANTIDADE"].toDouble();
            EXPECT_DOUBLE_EQ(total, c.quantity) << c.name << " / " << text;
        }
}

} // namespace
