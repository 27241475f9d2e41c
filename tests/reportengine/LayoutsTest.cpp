/*
 * Runs the report layouts on made-up rows and checks the resulting page display lists: where items
 * sit, what they print, how groups total and break, and that long content stays in its place. A
 * fixture hands fixed services to a layout set, and produce() gives a layout its rows, generates
 * it and returns the pages. The tests then query those pages by source name or by band, using
 * millimetres from the page corner. Captions and the logo stay with a layout between runs, so some
 * tests run the same layout twice on purpose.
 */
#include "DisplayListQueries.h"
#include "ReportRows.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/TextMeasure.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace report;
using namespace displaylist;
using Kind = BandRef::Kind;

namespace {

// Page margin in mm. Positions in the layouts count from the printable area, so the tests add this
// to get page positions. On a 210 mm page it leaves 210 - 2 x 6.35 = 197.3 mm, the right limit
// used throughout.
constexpr qreal margin = 6.35;

// Holds the layout set and the switches its services read. The services capture the fixture
// itself, so a test can change a switch between two runs and the next call sees the new value. A
// new fixture is built for each test, so counters, captions and loaded logos do not carry over.
class LayoutsTest : public ::testing::Test
{
protected:
    LayoutServices services()
    {
        LayoutServices s;
        s.logotipoEmpresa = [this]() -> std::optional<QImage> {
            // Counted before the possible throw, so that a failed fetch counts as an attempt too.
            ++logoCalls;
            if (logoFails)
                throw std::runtime_error("ORA-01403: no data found");
            // The picture is 2:1 while the logo box is 42.9 x 14.8 mm, so the two do not share a
            // shape.
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::blue);
            return logo;
        };
        s.usuario = [] { return QStringLiteral("MARIA"); };
        s.almoxarifadoCodigo = [] { return QStringLiteral("3"); };
        s.almoxarifadoDescricao = [] { return QStringLiteral("ALMOXARIFADO CENTRAL"); };
        // Reads the field when called, not when the services are built, which lets one layout be
        // run under both settings.
        s.planoContaUnificado = [this] { return planoContaUnificado; };
        s.razaoSocial = [] { return db::Variant::fromString("EMPRESA MODELO LTDA"); };
        // A fixed clock makes the printed time predictable; its 12 seconds must not show in the
        // footer.
        s.clock = [] { return QDateTime(QDate(2024, 4, 2), QTime(16, 45, 12)); };
        return s;
    }

    // Returns the display list by value, so a later run of the same layout does not change a list
    // a test already holds. Callers bind it to a const reference, which keeps the temporary alive
    // to the end of the scope. A failed generate() is reported, but the test goes on.
    PageDisplayList produce(ReportLayout &layout, const QVector<ReportRow> &rows)
    {
        layout.setRowSource(reportRows(rows));
        EXPECT_TRUE(layout.report().generate());
        return layout.report().displayList();
    }

    int logoCalls = 0;
    bool logoFails = false;
    bool planoContaUnificado = false;
    // Must stay the last member: it is built from services() after the switches have their values,
    // and destroyed before the fields that its callbacks still point to.
    ReportLayoutSet layouts{services()};
};

// One row whose unit value is derived, not stored: -1234.5 / 3 = -411.5, which the layouts print
// as "-411,500".
ReportRow sampleRow()
{
    ReportRow r;
    r.quantidade = 3;
    r.valor = -1234.5; // a return: negative value, leading minus
    return r;
}

// Expected place and look of one detail column, with left and width in mm from the printable
// area's left edge.
struct ColumnCase
{
    QString field;
    qreal left, width;
    Qt::Alignment alignment;
    qreal pointSize;
    QString text;
};

// Expected facts of one layout. The analytic flag also decides the expected title and the number
// of passes.
struct LayoutCase
{
    QString name;
    qreal headerHeight;
    bool analytic;
    QList<ColumnCase> columns;
};

const Qt::Alignment L = Qt::AlignLeft;
const Qt::Alignment R = Qt::AlignRight;

// A sample of columns per layout, not a full list: ppReport_FO, for instance, prints
// VALOR_UNITARIO_MEDIO too, though it is not given here. A layout added to the set needs an entry,
// since the first test compares the two counts.
const QList<LayoutCase> layoutCases{
    {"ppReport_FOM", 54.0, false,
     {{"CODIGO_MATERIAL", 2.6, 17.2, R, 8, "100"},
      {"DESC_MATERIAL", 20.6, 87.3, L, 8, "PARAFUSO SEXTAVADO"},
      {"QUANTIDADE", 118.5, 18.5, R, 8, "3,00"},
      {"VALOR_UNITARIO_MEDIO", 139.4, 24.9, R, 8, "-411,500"},
      {"VALOR", 167.7, 27.0, R, 8, "-1.234,50"}}},
    {"ppReport_FO", 52.3, false,
     {{"DESC_OBJETO_CUSTO", 8.2, 107.4, L, 8, "MANUTENÇÃO"}, {"VALOR", 172.2, 22.8, R, 8, "-1.234,50"}}},
    {"ppReport_FM", 53.7, false, {{"CODIGO_MATERIAL", 3.4, 17.2, R, 8, "100"}, {"UND_MATERIAL", 110.9, 6.3, L, 8, "UN"}}},
    {"ppReport_F", 57.7, false,
     {{"DESC_FAMILIA", 14.6, 109.5, L, 8, "FERRAGENS"}, {"QUANTIDADE", 126.7, 17.2, R, 8, "3,00"}}},
    {"ppReport_FAnalitico", 52.9, true,
     {{"DATA_ENTRADA", 0.8, 11.9, R, 7, "05/03/2024"},
      {"DESC_EMPENHO", 119.1, 30.2, L, 7, "EMPENHO GERAL"},
      {"VALOR", 179.1, 17.7, R, 7, "-1.234,50"}}},
    {"ppReport_OFM", 52.3, false,
     {{"DESC_MATERIAL", 21.4, 78.3, L, 8, "PARAFUSO SEXTAVADO"}, {"QUANTIDADE", 110.3, 24.9, R, 8, "3,00"}}},
    {"ppReport_OF", 52.5, false,
     {{"CODIGO_OBJETO_CUSTO", 4.8, 14.8, R, 8, "10"}, {"DESC_FAMILIA", 20.9, 85.2, L, 8, "FERRAGENS"}}},
    {"ppReport_OM", 52.3, false,
     {{"CODIGO_MATERIAL", 3.2, 17.2, R, 8, "100"}, {"VALOR", 166.7, 28.8, R, 8, "-1.234,50"}}},
    {"ppReport_O", 57.4, false,
     {{"DESC_OBJETO_CUSTO", 9.0, 112.4, L, 8, "MANUTENÇÃO"}, {"VALOR", 173.3, 21.7, R, 8, "-1.234,50"}}},
    {"ppReport_OAnalitico", 53.2, true,
     {{"DATA_ENTRADA", 1.1, 12.7, L, 7, "05/03/2024"},
      {"USUARIO", 25.2, 14.8, L, 7, "MARIA"},
      {"VALOR_UNITARIO_MEDIO", 164.8, 13.8, R, 7, "-411,500"}}},
};

TEST_F(LayoutsTest, EachLayoutPlacesItsFrameAndDetailColumns)
{
    // Catches a layout added to the set without a case here, which the loop would otherwise pass
    // over in silence.
    ASSERT_EQ(ReportLayoutSet::names().size(), layoutCases.size());
    for (const LayoutCase &c : layoutCases) {
        SCOPED_TRACE(c.name.toStdString());
        ReportLayout &layout = layouts.layout(c.name);
        const Layout &def = layout.report().layout();
        EXPECT_DOUBLE_EQ(def.pageHeader.height, c.headerHeight);
        EXPECT_EQ(def.pageSizeMm, QSizeF(210, 297));
        // The analytic layouts are generated in two passes, the others in one.
        EXPECT_EQ(def.passes, c.analytic ? 2 : 1);

        const PageDisplayList &list = produce(layout, {sampleRow()});
        ASSERT_EQ(list.pages.size(), 1);
        const DisplayPage &page = list.pages[0];

        const auto title = firstText(page, "title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text, c.analytic ? "Consumo por Objeto de Custo - Analítico" : "Consumo por Objeto de Custo");
        EXPECT_EQ(title->font, (FontStyle{16, true, false}));
        EXPECT_EQ(title->alignment, Qt::AlignRight);
        // The title's right edge is checked instead of its left, because the text is right-aligned
        // and its left end depends on the wording.
        EXPECT_NEAR(title->rectMm.right(), margin + 194.7, 1e-9);

        const auto code = firstText(page, "reportCode");
        ASSERT_TRUE(code);
        EXPECT_EQ(code->text, "SUP051");
        EXPECT_NEAR(code->rectMm.right(), margin + 197.3, 1e-9);
        EXPECT_EQ(code->background, QColor("silver"));
        // The code box has a silver background, so it must end inside the header band or it would
        // paint over the body.
        EXPECT_LT(code->rectMm.bottom(), margin + c.headerHeight);

        const auto empresa = firstText(page, "Empresa:");
        ASSERT_TRUE(empresa);
        EXPECT_NEAR(empresa->rectMm.right(), margin + 29.1, 1e-9);
        EXPECT_EQ(empresa->font, (FontStyle{8, true, false}));
        EXPECT_EQ(sourceTexts(page, "RAZAO_SOCIAL"), QStringList{"EMPRESA MODELO LTDA"});
        EXPECT_EQ(sourceTexts(page, "P_DATA_INICIAL"), QStringList{"01/03/2024"});
        EXPECT_EQ(sourceTexts(page, "P_DATA_FINAL"), QStringList{"31/03/2024"});
        EXPECT_NEAR(firstText(page, "P_DATA_INICIAL")->rectMm.left(), margin + 29.9, 1e-9);

        const auto velorina = firstText(page, "VELORINA Software");
        ASSERT_TRUE(velorina);
        EXPECT_NEAR(velorina->rectMm.left(), margin + 0.8, 1e-9);
        // The footer is 8.2 mm high and rests on the bottom margin; the text lies 0.8 mm below its
        // top: 297 - 6.35 - 8.2 + 0.8 = 283.25 mm.
        EXPECT_NEAR(velorina->rectMm.top(), 297 - margin - 8.2 + 0.8, 1e-9);
        EXPECT_EQ(sourceTexts(page, "lblUsuario"), QStringList{"Usuário: MARIA"});
        EXPECT_EQ(sourceTexts(page, "printedAt"), QStringList{"02/04/2024 16:45"});
        EXPECT_NEAR(firstText(page, "printedAt")->rectMm.left(), margin + 128.9, 1e-9);
        EXPECT_EQ(sourceTexts(page, "pageNumber"), QStringList{"1"});
        EXPECT_NEAR(firstText(page, "pageNumber")->rectMm.right(), margin + 197.3, 1e-9);

        for (const ColumnCase &col : c.columns) {
            SCOPED_TRACE(col.field.toStdString());
            // Looks in the detail band alone, since a field such as DESC_FAMILIA can also be
            // printed by a group header, at another place. The copy is kept in a variable because
            // the iterator below points into it.
            const QVector<DisplayText> details = textsOf(page, Kind::Detail);
            const auto it = std::find_if(details.begin(), details.end(),
                                         [&](const DisplayText &t) { return t.source == col.field; });
            // An ASSERT leaves the whole test, so a missing column also hides the layouts that
            // come after it.
            ASSERT_NE(it, details.end());
            EXPECT_EQ(it->text, col.text);
            // A number wider than its column (the entry date at 7 points) grows away from the edge it
            // is aligned to, into free room, rather than be cut; descriptions are cut.
            if (col.alignment == R)
                EXPECT_NEAR(it->rectMm.right(), margin + col.left + col.width, 1e-9);
            else
                EXPECT_NEAR(it->rectMm.left(), margin + col.left, 1e-9);
            EXPECT_GE(it->rectMm.width(), col.width - 1e-9);
            EXPECT_EQ(it->alignment, col.alignment);
            EXPECT_EQ(it->font, (FontStyle{col.pointSize, false, false}));
            // The entry date is the one sampled column that may outgrow its box; the others keep
            // to it and are marked to clip.
            EXPECT_EQ(it->clip, col.field != u"DATA_ENTRADA");
        }
        // The detail starts below the header (and its groups' headers) and the summary closes the rows.
        EXPECT_GE(textsOf(page, Kind::Detail).first().rectMm.top(), margin + c.headerHeight);
        // The first text of the summary band is its caption, so the totals come after it.
        EXPECT_EQ(textsOf(page, Kind::Summary).first().text, "Total");
    }
}

// An empty row source is no failure: generate() still succeeds and the page frame prints, but
// without detail lines and without a summary of zeros.
TEST_F(LayoutsTest, EveryLayoutWithoutRowsGivesOnePageWithHeaderAndFooter)
{
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        const PageDisplayList &list = produce(layouts.layout(name), {});
        ASSERT_EQ(list.pages.size(), 1);
        const DisplayPage &page = list.pages[0];
        EXPECT_EQ(sourceTexts(page, "reportCode"), QStringList{"SUP051"});
        EXPECT_EQ(sourceTexts(page, "pageNumber"), QStringList{"1"});
        EXPECT_EQ(sourceTexts(page, "VELORINA Software").size(), 1);
        EXPECT_TRUE(textsOf(page, Kind::Detail).isEmpty());
        EXPECT_TRUE(textsOf(page, Kind::Summary).isEmpty());
    }
}

// Follows four rows through both group levels. By cost object they give 100.10 - 100.10 = 0, then
// 2500, then -7.50; by family 2500 and -7.50; in total 2492.50. OBRAS occurs under two families
// and must give two separate groups, since a change of the outer group also ends the inner one.
TEST_F(LayoutsTest, GroupFootersAndSummaryTotalPerGroupAndReport)
{
    // Only descriptions and material vary here, not the family or cost object codes, and the
    // groups still have to break.
    auto row = [](const char *familia, const char *objeto, double valor, int material = 100) {
        ReportRow r;
        r.descFamilia = familia;
        r.descObjetoCusto = objeto;
        r.material = material;
        r.quantidade = valor < 0 ? -1 : 1;
        r.valor = valor;
        return r;
    };
    // Two materials whose values cancel out: each keeps its line, their group totals zero.
    const PageDisplayList &list = produce(layouts.layout("ppReport_FOM"),
                                          {row("FERRAGENS", "MANUTENÇÃO", 100.10), row("FERRAGENS", "MANUTENÇÃO", -100.10, 101),
                                           row("FERRAGENS", "OBRAS", 2500.0), row("TINTAS", "OBRAS", -7.5)});
    const DisplayPage &page = list.pages[0];

    // Cost-object footers: regular; a group netting to zero prints zero; a one-row group has its footer.
    QStringList objectTotals, familyTotals;
    // Group numbers count from the outside in: 0 is the family, 1 the cost object.
    for (const DisplayText &t : textsOf(page, Kind::GroupFooter, 1)) {
        if (t.source == u"VALOR")
            objectTotals.append(t.text);
        EXPECT_FALSE(t.font.bold);
    }
    for (const DisplayText &t : textsOf(page, Kind::GroupFooter, 0)) {
        if (t.source == u"VALOR")
            familyTotals.append(t.text);
        EXPECT_TRUE(t.font.bold);
    }
    EXPECT_EQ(objectTotals, (QStringList{"0,00", "2.500,00", "-7,50"}));
    EXPECT_EQ(familyTotals, (QStringList{"2.500,00", "-7,50"}));
    EXPECT_EQ(sourceTexts(page, "DESC_FAMILIA"), (QStringList{"FERRAGENS", "TINTAS"}));
    EXPECT_EQ(sourceTexts(page, "DESC_OBJETO_CUSTO"), (QStringList{"MANUTENÇÃO", "OBRAS", "OBRAS"}));

    QStringList summary;
    for (const DisplayText &t : textsOf(page, Kind::Summary))
        summary.append(t.text);
    // The summary quantity is 1 - 1 + 1 - 1 = 0, since a negative value gets a quantity of -1; it
    // prints as "0,00" and is not left blank.
    EXPECT_EQ(summary, (QStringList{"Total", "0,00", "2.492,50"}));
    const auto familyValue = std::find_if(page.texts.begin(), page.texts.end(), [](const DisplayText &t) {
        return t.band == BandRef{Kind::GroupFooter, 0} && t.source == u"VALOR";
    });
    // Family totals end at 194.5 mm, slightly left of the 194.7 mm where the detail values end.
    EXPECT_NEAR(familyValue->rectMm.right(), margin + 194.5, 1e-9);
}

// Captions set before the run must show on each page of it. Two are set in all layouts and one in
// a single layout, so the end of the test can tell the two calls apart.
TEST_F(LayoutsTest, HeaderAndFilterBlockOnEveryPage)
{
    ReportLayout &layout = layouts.layout("ppReport_FOM");
    layouts.setCaptionInAll("lblFamilia", "(2) - FERRAGENS");
    layouts.setCaptionInAll("lblMateriais", "Estoque");
    layout.setCaption("lblObjetoCusto", "(0) - <Todos>");
    QVector<ReportRow> rows;
    for (int i = 0; i < 200; ++i) {
        ReportRow r;
        // Gives four cost objects of 50 rows each, so pages break inside groups and their headers
        // have to be reprinted.
        r.descObjetoCusto = QStringLiteral("OBJETO %1").arg(i / 50);
        r.material = 100 + i; // a line each
        rows.append(r);
    }
    const PageDisplayList &list = produce(layout, rows);
    // Three pages at least, so that a middle page is checked as well as the first and the last.
    ASSERT_GE(list.pages.size(), 3);
    const QStringList captions{"Empresa:", "Período:", "Família:", "Grupo:", "Material:", "Objetos de Custo:",
                               "Almoxarifado:", "Valor Unitário Por:", "Materiais:"};
    for (int p = 0; p < list.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const DisplayPage &page = list.pages[p];
        QStringList headerTexts;
        for (const DisplayText &t : textsOf(page, Kind::PageHeader))
            headerTexts.append(t.text);
        for (const QString &caption : captions)
            EXPECT_TRUE(headerTexts.contains(caption)) << caption.toStdString();
        EXPECT_EQ(sourceTexts(page, "lblFamilia"), QStringList{"(2) - FERRAGENS"});
        EXPECT_EQ(sourceTexts(page, "lblObjetoCusto"), QStringList{"(0) - <Todos>"});
        EXPECT_EQ(sourceTexts(page, "lblMateriais"), QStringList{"Estoque"});
        EXPECT_EQ(sourceTexts(page, "lblGrupo"), QStringList{"-"}); // design caption until the run fills it
        EXPECT_EQ(sourceTexts(page, "reportCode"), QStringList{"SUP051"});
        EXPECT_EQ(sourceTexts(page, "pageNumber"), QStringList{QString::number(p + 1)});
        // The continuing family and cost object head every following page.
        EXPECT_FALSE(textsOf(page, Kind::GroupHeader, 0).isEmpty());
        EXPECT_FALSE(textsOf(page, Kind::GroupHeader, 1).isEmpty());
    }
    // Only the chosen layout got the cost-object caption.
    EXPECT_EQ(layouts.layout("ppReport_FO").caption("lblObjetoCusto"), "-");
    // Captions can be read back from a layout that was never generated.
    EXPECT_EQ(layouts.layout("ppReport_FO").caption("lblFamilia"), "(2) - FERRAGENS");
}

// A long list of cost objects keeps whole codes inside the printable width and counts the rest;
// the slot keeps the whole list, as the run gave it.
TEST_F(LayoutsTest, LongCostObjectCaptionEndsWithTheCountOfCodesNotShown)
{
    QStringList codes;
    for (int i = 0; i < 29; ++i)
        codes << QString::number(3101001 + i);
    const QString caption = codes.join(QStringLiteral(" - "));
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        ReportLayout &layout = layouts.layout(name);
        layout.setCaption("lblObjetoCusto", caption);
        // firstText() copies the item it finds, so the result outlives the temporary list it came
        // from.
        const auto printed = firstText(produce(layout, {sampleRow()}).pages[0], "lblObjetoCusto");
        ASSERT_TRUE(printed);
        EXPECT_EQ(layout.caption("lblObjetoCusto"), caption);
        TextMeasure measure;
        // Measures the text itself and not its box, because a text can run past a box that lies
        // within the limits.
        EXPECT_LE(printed->rectMm.left() + measure.widthMm(printed->text, printed->font), margin + 197.3 + 1e-6);
        const QStringList parts = printed->text.split(QStringLiteral(" - "));
        ASSERT_GT(parts.size(), 2) << printed->text.toStdString();
        // The last part is the count and the rest are whole codes. With 12 codes shown there are
        // 13 parts, and the last must read "… (+17)". A code cut in the middle would fail the
        // comparison with the original list.
        const int shown = int(parts.size()) - 1;
        EXPECT_EQ(parts.mid(0, shown), codes.mid(0, shown));
        EXPECT_EQ(parts.last(), QStringLiteral("… (+%1)").arg(29 - shown));
    }
}

// The logo is asked for on a layout's first run and then kept: several pages and a second run
// still make one call. A second layout makes its own, which brings the count to two.
TEST_F(LayoutsTest, LogoIsFetchedOncePerLayoutAndShownOnEveryPage)
{
    ReportLayout &fom = layouts.layout("ppReport_FOM");
    QVector<ReportRow> rows(150);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].material = 100 + i; // a line each
    const PageDisplayList &list = produce(fom, rows);
    ASSERT_GT(list.pages.size(), 1);
    for (const DisplayPage &page : list.pages) {
        ASSERT_EQ(page.images.size(), 1);
        EXPECT_EQ(page.images[0].rectMm, QRectF(margin + 1.1, margin + 1.6, 42.9, 14.8));
    }
    produce(fom, rows);
    EXPECT_EQ(logoCalls, 1);
    EXPECT_TRUE(fom.logoLoaded());
    EXPECT_EQ(fom.report().displayList().pages[0].images.size(), 1); // the second run keeps the first logo

    produce(layouts.layout("ppReport_FO"), rows); // each layout holds its own mark
    EXPECT_EQ(logoCalls, 2);
}

// The service throws on the first run, yet generate() must succeed with no image. The second run
// could get the logo, since the switch is off again, so the missing image and the count of one
// show that the layout does not ask twice.
TEST_F(LayoutsTest, FailedLogoIsSwallowedLeftEmptyAndNotRetried)
{
    logoFails = true;
    ReportLayout &layout = layouts.layout("ppReport_O");
    EXPECT_TRUE(produce(layout, {ReportRow{}}).pages[0].images.isEmpty());
    logoFails = false;
    EXPECT_TRUE(produce(layout, {ReportRow{}}).pages[0].images.isEmpty());
    EXPECT_EQ(logoCalls, 1);
}

// The description follows the dash without a space, and ppReport_OF has a space in place of the
// dash. The exact strings are compared, so tidying up the caption in one layout breaks this test.
TEST_F(LayoutsTest, WarehouseCaptionHasADashExceptInOF)
{
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        const PageDisplayList &list = produce(layouts.layout(name), {ReportRow{}});
        const QString expected = name == u"ppReport_OF" ? "(3) ALMOXARIFADO CENTRAL" : "(3) -ALMOXARIFADO CENTRAL";
        EXPECT_EQ(sourceTexts(list.pages[0], "lblAlmoxarifado"), QStringList{expected});
    }
}

// Each layout runs twice with the setting flipped in between, so a layout that kept the heading
// from its first run would fail. Two rows of different kinds make two groups, and each group
// header repeats the heading.
TEST_F(LayoutsTest, CommitmentHeadingFollowsTheUnifiedChartSetting)
{
    for (const QString &name : {QStringLiteral("ppReport_FAnalitico"), QStringLiteral("ppReport_OAnalitico")}) {
        SCOPED_TRACE(name.toStdString());
        ReportRow a, d;
        a.tipo = "A";
        d.tipo = "D";
        planoContaUnificado = false;
        EXPECT_EQ(allSourceTexts(produce(layouts.layout(name), {a, d}), "lblEmpenho"),
                  (QStringList{"Código Empenho", "Código Empenho"}));
        planoContaUnificado = true;
        const PageDisplayList &list = produce(layouts.layout(name), {a, d});
        EXPECT_EQ(allSourceTexts(list, "lblEmpenho"), (QStringList{"Conta Contábil", "Conta Contábil"}));
        EXPECT_EQ(firstText(list.pages[0], "lblEmpenho")->font, (FontStyle{7, true, false}));
        // No totals per movement kind.
        EXPECT_TRUE(textsOf(list.pages[0], Kind::GroupFooter, 2).isEmpty());
    }
}

TEST_F(LayoutsTest, AnalyticMovementKindGroupMovesWholeToTheNextPage)
{
    // Body 223.2 mm: family 5 + cost object 9.5 + kind 11.4 + 55 rows of 3.2 leave 21.3 mm, too
    // little for the next kind (11.4 + 10 rows = 43.4 mm), which therefore starts page 2.
    QVector<ReportRow> rows;
    // These rows are identical, but an analytic layout prints a line for each, which the count of
    // 55 lines relies on.
    for (int i = 0; i < 55; ++i) {
        ReportRow r;
        r.tipo = "A";
        rows.append(r);
    }
    for (int i = 0; i < 10; ++i) {
        ReportRow r;
        r.tipo = "D";
        r.documento = QStringLiteral("D%1").arg(i);
        rows.append(r);
    }
    const PageDisplayList &list = produce(layouts.layout("ppReport_FAnalitico"), rows);
    ASSERT_EQ(list.pages.size(), 2);
    EXPECT_EQ(sourceTexts(list.pages[0], "DESC_TIPO"), QStringList{"APLICAÇÃO DIRETA"});
    EXPECT_EQ(sourceTexts(list.pages[1], "DESC_TIPO"), QStringList{"DEVOLUÇÃO"});
    EXPECT_EQ(sourceTexts(list.pages[1], "DOCUMENTO").size(), 10);
    // Family and cost object continue, so their headers come first on page 2.
    EXPECT_EQ(sourceTexts(list.pages[1], "DESC_FAMILIA"), QStringList{"FERRAGENS"});
    EXPECT_EQ(sourceTexts(list.pages[1], "DESC_OBJETO_CUSTO"), QStringList{"MANUTENÇÃO"});
    // Compares positions, since the order of texts in the list does not prove what stands higher
    // on the page.
    EXPECT_LT(firstText(list.pages[1], "DESC_FAMILIA")->rectMm.top(),
              firstText(list.pages[1], "DESC_TIPO")->rectMm.top());
}

// A text data field too long for its box ends in "…" inside the box; numbers are never cut.
TEST_F(LayoutsTest, TextFieldsTooLongForTheirBoxEndInAnEllipsisInsideIt)
{
    // Measures with the same class as the engine, so the widths compared here come from real font
    // metrics and not from guessed character widths.
    TextMeasure measure;
    ReportRow r;
    r.usuario = QStringLiteral("MARIANA.CAIXETA");
    r.descEmpenho = QStringLiteral("3.1.01.001 - Material de consumo");
    r.descMaterial = QString(120, u'M');
    r.quantidade = 123456789.25;
    struct Case
    {
        const char *layout;
        const char *field;
        QString full;
    };
    const Case cases[] = {
        {"ppReport_OAnalitico", "USUARIO", r.usuario},
        {"ppReport_FAnalitico", "USUARIO", r.usuario},
        {"ppReport_FAnalitico", "DESC_EMPENHO", r.descEmpenho},
        {"ppReport_OM", "DESC_MATERIAL", r.descMaterial},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.field);
        const PageDisplayList &list = produce(layouts.layout(c.layout), {r});
        const auto t = firstText(list.pages[0], c.field);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->text.endsWith(u'…')) << t->text.toStdString();
        // Taking off the one-character ellipsis must leave an unchanged beginning of the full
        // text.
        EXPECT_TRUE(c.full.startsWith(t->text.chopped(1))) << t->text.toStdString();
        EXPECT_LE(measure.widthMm(t->text, t->font), t->rectMm.width() + 1e-6);
        // The number on the same line keeps all its digits.
        EXPECT_EQ(firstText(list.pages[0], "QUANTIDADE")->text, "123.456.789,25");
    }
    // What fits prints whole.
    const PageDisplayList &list = produce(layouts.layout("ppReport_OAnalitico"), {ReportRow{}});
    // The ellipsis must not appear when there is nothing to cut.
    EXPECT_EQ(firstText(list.pages[0], "USUARIO")->text, "MARIA");
}

// Checks the boxes as defined, without running a report, since printed numbers may grow beyond
// their box.
TEST_F(LayoutsTest, DetailColumnsNeverOverlap)
{
    // A long description must end at its column, not print over the next one.
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        QVector<QRectF> boxes;
        for (const LayoutItem &item : layouts.layout(name).report().layout().detail.items)
            boxes.append(item.box);
        // Once sorted by left edge, comparing each box with the next is enough: if no neighbours
        // overlap, no other pair can.
        std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
        for (int i = 1; i < boxes.size(); ++i)
            EXPECT_LE(boxes[i - 1].right(), boxes[i].left() + 1e-9) << boxes[i - 1].left();
    }
}

// 448,09 / 4 = 112,0225 is a half at the fourth decimal: every layout prints it as a person rounds
// it, whether the line is a row of the query (analytic) or rows folded into a line (summaries).
TEST_F(LayoutsTest, UnitValuesRoundHalvesAwayFromZeroAlikeInEveryLayout)
{
    ReportRow r;
    r.quantidade = 4;
    r.valor = 448.09;
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        const PageDisplayList &list = produce(layouts.layout(name), {r});
        // The list holds a single entry, so the unit value may print on the detail line but not in
        // a group footer or the summary.
        EXPECT_EQ(sourceTexts(list.pages[0], "VALOR_UNITARIO_MEDIO"), QStringList{"112,023"});
    }
}

// Where a text's ink lies on its page: the advance of its glyphs placed by its alignment, from the
// top of its box to the font's descent (the whole box when it has a background of its own).
QRectF inkOf(const DisplayText &t, TextMeasure &measure)
{
    // A background is painted over the whole box, so the box counts and not just the glyphs.
    if (t.background.isValid())
        return t.rectMm;
    const qreal w = measure.widthMm(t.text, t.font);
    qreal left = t.rectMm.left();
    if (t.alignment & Qt::AlignRight)
        left = t.rectMm.right() - w;
    else if (t.alignment & Qt::AlignHCenter)
        left = t.rectMm.left() + (t.rectMm.width() - w) / 2;
    // Ascent and descent are divided by the pixel size of the same raw font, so the size of 100
    // asked for here cancels out. What remains is a ratio, which is multiplied by the point size
    // in mm: 8 pt is 8 x 25.4 / 72 = 2.82 mm.
    const QRawFont raw = TextMeasure::rawFont(t.font, 100);
    const qreal height = t.font.pointSize * 25.4 / 72 * (raw.ascent() + raw.descent()) / raw.pixelSize();
    return QRectF(left, t.rectMm.top(), w, height);
}

// Every layout with long filter captions, long names and large numbers: no text leaves the printable
// width, no two texts print over each other, and no rule of the page frame runs through a text (a
// rule is 0.75 pt thick); in the other bands no rule runs through the middle of a text.
TEST_F(LayoutsTest, NothingOverlapsAndNothingLeavesThePrintableWidth)
{
    TextMeasure measure;
    // Half the thickness of a rule in mm: 0.75 x 25.4 / 72 / 2 = 0.13. A rule's position is its
    // centre line, so its ink reaches this far up and down.
    constexpr qreal halfRule = 0.75 * 25.4 / 72 / 2;
    ReportRow r;
    r.descFamilia = QStringLiteral("1234 - ") + QString(90, u'F');
    r.descObjetoCusto = QStringLiteral("3101001 - ") + QString(90, u'O');
    r.descMaterial = QString(90, u'M');
    r.usuario = QStringLiteral("MARIANA.CAIXETA.SOUZA");
    r.descEmpenho = QStringLiteral("3.1.01.001 - Material de consumo geral");
    r.quantidade = 1234567.25;
    r.valor = -98765432.1;
    layouts.setCaptionInAll("lblFamilia", "(1234) - " + QString(90, u'F'));
    layouts.setCaptionInAll("lblMateriais", "Estoque/Aplicação Direta");
    layouts.setCaptionInAll("lblValorUnitario", "Última compra");
    for (const QString &name : ReportLayoutSet::names()) {
        SCOPED_TRACE(name.toStdString());
        QStringList codes;
        for (int i = 0; i < 40; ++i)
            codes << QString::number(3101001 + i);
        // The codes are set for each layout inside the loop, after the shared captions, and 40 of
        // them are too many to fit on the line.
        layouts.layout(name).setCaption("lblObjetoCusto", codes.join(QStringLiteral(" - ")));
        // Differs from the first row in family, cost object and kind, so group headers and footers
        // print twice and their texts are checked against each other too.
        ReportRow other = r;
        other.tipo = QStringLiteral("D");
        other.familia = 2;
        other.objetoCusto = 11;
        other.descFamilia += u'2';
        other.descObjetoCusto += u'2';
        const PageDisplayList &list = produce(layouts.layout(name), {r, other});
        const DisplayPage &page = list.pages.first();
        // Runs parallel to page.texts: inks[i] belongs to page.texts[i], which the failure
        // messages rely on. Skipping a text without adding its ink would shift the names reported.
        QVector<QRectF> inks;
        for (const DisplayText &t : page.texts) {
            const QRectF ink = inkOf(t, measure);
            EXPECT_GE(ink.left(), margin - 1e-6) << t.text.toStdString();
            EXPECT_LE(ink.right(), margin + 197.3 + 1e-6) << t.text.toStdString() << " ends at " << ink.right() - margin;
            // Compares with the earlier texts only, so each pair is checked once and no text is
            // compared with itself.
            for (int i = 0; i < inks.size(); ++i) {
                const QRectF common = inks[i].intersected(ink);
                // Both sides must exceed the tolerance, so texts that merely touch along an edge
                // do not count as overlapping.
                EXPECT_FALSE(common.width() > 1e-6 && common.height() > 1e-6)
                    << t.text.toStdString() << " over " << page.texts[i].text.toStdString();
            }
            inks.append(ink);
        }
        for (const DisplayLine &line : page.lines) {
            // Takes one height for the whole line, so the check is meant for horizontal rules.
            const qreal y = line.lineMm.y1();
            const bool frame = line.band.kind == Kind::PageHeader || line.band.kind == Kind::PageFooter;
            for (int i = 0; i < inks.size(); ++i) {
                const QRectF &ink = inks[i];
                // A rule that ends before the text or starts after it cannot cross it.
                if (ink.right() <= line.lineMm.x1() || ink.left() >= line.lineMm.x2())
                    continue;
                // A positive value asks for a gap, a negative one allows some overlap. For a text
                // from 10 to 13 mm outside the frame, clear is -1, so a rule may lie at 11 or
                // above, or at 12 or below, but not in the middle third between them.
                const qreal clear = frame ? halfRule : -ink.height() / 3;
                EXPECT_TRUE(y + clear <= ink.top() + 1e-6 || y - clear >= ink.bottom() - 1e-6)
                    << "rule at " << y - margin << " through " << page.texts[i].text.toStdString() << " ("
                    << ink.top() - margin << " to " << ink.bottom() - margin << ")";
            }
        }
    }
}

// Page numbers right-align inside the printable width, apart from "Página:", however many digits.
TEST_F(LayoutsTest, PageNumbersOfFiveDigitsStayInsideThePrintableWidth)
{
    TextMeasure measure;
    ReportLayout &layout = layouts.layout("ppReport_OM");
    // Enough rows, each with its own material so that none are folded together, to reach page 100.
    QVector<ReportRow> rows(1800);
    for (int i = 0; i < rows.size(); ++i)
        rows[i].material = 100 + i;
    const PageDisplayList &list = produce(layout, rows);
    ASSERT_GE(list.pages.size(), 100);
    // Works on a copy of page 100 and swaps the number in it, which avoids generating thousands of
    // pages. The box stays as laid out for "100"; inkOf() works back from its right edge, so
    // longer numbers reach further to the left.
    DisplayPage page = list.pages[99];
    for (const QString &number : {QStringLiteral("100"), QStringLiteral("9999"), QStringLiteral("12000")}) {
        SCOPED_TRACE(number.toStdString());
        for (DisplayText &t : page.texts)
            if (t.source == u"pageNumber")
                t.text = number;
        const auto label = firstText(page, "Página:");
        const auto shown = firstText(page, "pageNumber");
        ASSERT_TRUE(label && shown);
        EXPECT_EQ(shown->alignment, Qt::AlignRight);
        EXPECT_NEAR(shown->rectMm.right(), margin + 197.3, 1e-6);
        const QRectF ink = inkOf(*shown, measure);
        // Asks for at least 0.5 mm between the label and the number, even with five digits.
        EXPECT_GT(ink.left(), inkOf(*label, measure).right() + 0.5) << number.toStdString();
    }
}

TEST_F(LayoutsTest, UnknownLayoutNameIsRefused)
{
    // A wrong name must throw and not fall back to some other layout.
    EXPECT_THROW(layouts.layout("ppReport_X"), std::out_of_range);
}

} // namespace
