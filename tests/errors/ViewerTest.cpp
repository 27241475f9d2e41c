/*
 * Checks the list of accounting inconsistencies on screen, on paper and in its heading. Rows are
 * written straight into the table, then the viewer is built and its grid, footer and tooltip are
 * read. Printing goes through the viewer's own button with the dialog step replaced, after which
 * the page display list is measured in millimetres. One row with a long description runs through
 * the grid and print tests: the grid cuts it, the paper wraps it whole. The last test works on
 * in-memory rows and needs neither database nor viewer.
 */
#include "ErrorsFixture.h"

#include "errors/GridFooter.h"
#include "errors/InconsistencyListHeader.h"
#include "reportengine/VectorRowSource.h"
#include "reportengine/BandReport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPrinter>
#include <QTableView>
#include <QToolButton>

using report::BandRef;
using report::DisplayText;

namespace {

struct ViewerTest : ErrorsFixture
{
    // Longer than 250 characters, so that the grid's cut shows, and free of single quotes, because
    // the tests paste it into SQL literals.
    const QString longDescription = QStringLiteral(
        "Rateio da nota de entrada entre objetos de custo não fecha com o valor total da nota: a soma dos rateios "
        "difere do total dos itens em R$ 0,37. Ajuste o rateio do item 2 (Cimento CP II 50 kg) ou o do item 5 "
        "(Areia média lavada) para que a soma seja igual ao valor da nota, e contabilize a nota novamente.");

    // Recorded inconsistencies of this session, as GRAVA_INCONSISTENCIA leaves them.
    void record(int count)
    {
        // The day as text, which the PostgreSQL column takes only through an explicit cast.
        const QString day = onPostgres() ? QStringLiteral("CAST(printf('2026-01-%02d 00:00:00', 1 + i % 28) AS TIMESTAMP)")
                                         : QStringLiteral("printf('2026-01-%02d 00:00:00', 1 + i % 28)");
        // Row i gets day 1 + i % 28: i = 27 falls on the 28th, i = 28 on the 1st again, so all
        // dates lie within January. The day expression is inserted last because its own "%02d"
        // would look like a place marker to a later arg().
        exec(QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                 "SELECT 1, %2, 'RQ ' || i, 'Requisição', printf('%06d', i), "
                 "'Sem conta contábil ' || i FROM n")
                 .arg(count)
                 .arg(day));
    }
    // Texts of one page that come from one source, in the page's order. A source is a column name
    // for row data and a label's name or caption for the fixed parts.
    static QStringList textsOfSource(const report::DisplayPage &page, const QString &source)
    {
        QStringList out;
        for (const DisplayText &t : page.texts)
            if (t.source == source)
                out << t.text;
        return out;
    }
};

} // namespace

TEST_F(ViewerTest, GridShowsSixCentredColumnsTheShortDescriptionAndTheCount)
{
    exec(QStringLiteral("INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, '2026-01-08 00:00:00', 'NE 530', "
                        "'Nota de entrada', '000530', '%1')").arg(longDescription));
    // With the row above this makes 1234 rows, enough for the footer to need a thousands
    // separator.
    record(1233);
    // The viewer loads its rows while it is constructed, so they have to be in the table before
    // this line.
    TF_ProcessarContabilizacaoInconsistencia viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    // Its top says why the list is there: the report was not issued.
    EXPECT_EQ(viewer.lblAviso->text(), QStringLiteral("O relatório não foi emitido: há lançamentos pendentes de "
                                                      "contabilização para os objetos de custo informados."));
    EXPECT_EQ(viewer.clientArea()->layout()->indexOf(viewer.lblAviso), 0); // above the grid
    QAbstractItemModel *model = viewer.cxGrid1->model();
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c) {
        captions << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }
    EXPECT_EQ(captions, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    for (const auto &[column, width] : {std::pair{0, 76}, {1, 74}, {2, 69}, {3, 126}, {4, 146}})
        EXPECT_EQ(viewer.cxGrid1->columnWidth(column), width);

    // Ordered by date, then kind; the description cut at 250 characters.
    ASSERT_EQ(model->rowCount(), 1234);
    // Found by its key, since its position depends on how many generated rows sort before it.
    int longRow = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 2).data().toString() == u"NE 530")
            longRow = r;
    ASSERT_GE(longRow, 0);
    EXPECT_EQ(model->index(longRow, 1).data().toString(), QStringLiteral("08/01/2026"));
    EXPECT_EQ(model->index(longRow, 5).data().toString(), longDescription.left(250));
    // Its tooltip has the whole description, as rich text so that it wraps.
    EXPECT_EQ(model->index(longRow, 5).data(Qt::ToolTipRole).toString(),
              "<p>" + longDescription.toHtmlEscaped() + "</p>");
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(viewer.cxGrid1Footer->text(), QStringLiteral("Total:1.234"));

    // Reopened with fewer rows, grid and footer follow.
    exec(QStringLiteral("DELETE FROM TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CHAVE <> 'NE 530'"));
    // Only the query is reopened. The model pointer taken earlier must still be the grid's model
    // and show the new rows.
    viewer.Q_Inconsistencia->close();
    viewer.Q_Inconsistencia->open();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(viewer.cxGrid1Footer->text(), QStringLiteral("Total:1"));
}

TEST_F(ViewerTest, PrintedListFromTheSameRowsWithTheWholeDescriptionWrapped)
{
    exec(QStringLiteral("INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, '2026-01-08 00:00:00', '530', "
                        "'Nota de entrada', '000530', '%1')").arg(longDescription));
    record(120);
    // The heading prints this name for company 1, the only company in the rows. It is stored in
    // mixed case to show the change to capitals, accents included.
    exec(QStringLiteral("INSERT INTO TALVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Metalúrgica Vale do Aço Ltda')"));
    TF_ProcessarContabilizacaoInconsistencia viewer;
    const QString pdf = dir.file(QStringLiteral("inconsistencias.pdf"));
    QString offered;
    // Takes the place of the print dialog: it notes the suggested name, sends the output to the
    // temporary directory and returns true to go on printing.
    viewer.printer().setDialogStep([&](QPrinter &printer, const preview::PrintOffer &offer, QWidget *) {
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat); // print to a PDF file is offered
        offered = offer.suggestedFile;
        printer.setOutputFileName(pdf);
        return true;
    });
    viewer.B_Imprime->click();
    ASSERT_TRUE(QFile::exists(pdf));
    // Named after what it is and when, by the rule the report's files follow.
    EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("Inconsistências Contábeis 01-2026.pdf"));
    EXPECT_EQ(viewer.Relatorio().documentName(), QStringLiteral("Inconsistências Contábeis 01-2026"));

    const report::PageDisplayList &list = viewer.Relatorio().displayList();
    // At least two pages are needed, or the loop below would not show that title, headings and
    // footer repeat.
    ASSERT_GE(list.pages.size(), 2);
    EXPECT_NEAR(list.pageSizeMm.width(), 210.079, 1e-9);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const report::DisplayPage &page : list.pages) {
        EXPECT_EQ(textsOfSource(page, QStringLiteral("title")), QStringList{"Relação Inconsistências Contabilização"});
        // The company and the dates of the rows listed, every letter in capitals.
        EXPECT_EQ(textsOfSource(page, QStringLiteral("pplbEmpresa")), QStringList{"METALÚRGICA VALE DO AÇO LTDA"});
        EXPECT_EQ(textsOfSource(page, QStringLiteral("pplbPeriodo")), QStringList{"01/01/2026 a 28/01/2026"});
        for (const char *heading : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
            EXPECT_EQ(textsOfSource(page, QString::fromUtf8(heading)).size(), 1) << heading;
        EXPECT_EQ(textsOfSource(page, QStringLiteral("Talvo - Sistemas Corporativos - RB")).size(), 1);
        EXPECT_EQ(textsOfSource(page, QStringLiteral("printedAt")), QStringList{today});
        EXPECT_EQ(textsOfSource(page, QStringLiteral("pageNumber")), QStringList{QString::number(page.number)});
        // Nothing of the body runs into the footer (bottom margin 19.05 mm, footer 5.027 mm).
        for (const DisplayText &t : page.texts) {
            if (t.band.kind == BandRef::Kind::Detail) {
                // The limit is 272.786 mm from the top of the page, with a small allowance for
                // rounding.
                EXPECT_LE(t.rectMm.bottom(), 296.863 - 19.05 - 5.027 + 1e-6) << t.text.toStdString();
            }
        }
    }

    // The long description comes first (08/01 sorts before the rows of 09/01 and later) and is
    // printed whole over several lines, one under the other; the next row starts below it.
    const report::DisplayPage &first = list.pages[0];
    // Keys are gathered in page order, one for each row, so neighbours in this list are neighbours
    // on paper.
    QVector<DisplayText> chaves;
    for (const DisplayText &t : first.texts)
        if (t.source == u"CHAVE")
            chaves << t;
    const auto longRow = std::find_if(chaves.begin(), chaves.end(), [](const DisplayText &t) { return t.text == u"530"; });
    ASSERT_NE(longRow, chaves.end());
    // The following row must be on the same page, because its top marks where the long row ends.
    ASSERT_NE(longRow + 1, chaves.end());
    const qreal rowTop = longRow->rectMm.top();
    const qreal nextRowTop = (longRow + 1)->rectMm.top();
    QVector<DisplayText> lines;
    // A wrapped description yields one text for each line. Those between the two row tops belong
    // to the long row.
    for (const DisplayText &t : first.texts)
        if (t.source == u"DESCRICAO_ERRO" && t.rectMm.top() >= rowTop && t.rectMm.top() < nextRowTop)
            lines << t;
    ASSERT_GE(lines.size(), 3);
    QStringList texts;
    for (int k = 0; k < lines.size(); ++k) {
        texts << lines[k].text;
        // Lines are 3.35 mm apart: the third one, k = 2, starts 6.7 mm below the row's top.
        EXPECT_NEAR(lines[k].rectMm.top(), rowTop + 3.35 * k, 1e-6);
        EXPECT_LE(lines[k].rectMm.width(), 85.461 + 1e-6);
    }
    // Wrapping drops the space at each break, so joining the lines with single spaces must give
    // back the full text.
    EXPECT_EQ(texts.join(u' '), longDescription);
    // The band stretched to hold them: the next row starts under the last line.
    EXPECT_NEAR(nextRowTop - rowTop, 0.2 + 3.35 * lines.size() + (3.704 - 3.55), 1e-6);
    // Counted from 0, this is 34: four generated rows fall on the 1st and five on each day from
    // the 2nd to the 7th. On the 8th "Nota de entrada" sorts before "Requisição". The same index
    // then finds the row's date among the DATA texts.
    const int longIndex = int(longRow - chaves.begin());
    EXPECT_EQ(textsOfSource(first, QStringLiteral("DATA")).value(longIndex), QStringLiteral("08/01/2026"));

    // Every row printed once, in the grid's order.
    QStringList printed;
    for (const report::DisplayPage &page : list.pages)
        printed += textsOfSource(page, QStringLiteral("DOCUMENTO"));
    // 120 generated rows and the long one. Generated document numbers end at 000120, so 000530 can
    // only come from the long row.
    EXPECT_EQ(printed.size(), 121);
    EXPECT_EQ(printed.count(QStringLiteral("000530")), 1);
}

TEST(InconsistencyListHeader, CompaniesAndDatesOfTheRowsNameTheList)
{
    using V = db::Variant;
    const auto day = [](int d, int m, int y) { return V::fromDate(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    report::VectorRowSource rows({"CODIGO_EMPRESA", "DATA"});
    // Company 3 comes twice and out of order, and the last row has no date. The companies must
    // come out sorted without repeats, and the empty date must not affect the period.
    rows.addRow({V::fromInt64(3), day(28, 1, 2026)});
    rows.addRow({V::fromInt64(1), day(8, 1, 2026)});
    rows.addRow({V::fromInt64(3), V()});
    const InconsistencyListHeader header = InconsistencyListHeader::of(rows);
    EXPECT_EQ(header.empresas, (QList<qint64>{1, 3}));
    EXPECT_EQ(InconsistencyListHeader::periodo(header.primeira, header.ultima), "08/01/2026 a 28/01/2026");

    struct Case
    {
        QDate primeira, ultima;
        const char *nome;
    };
    // Dates within one month give that month once; otherwise both are named. The last case has the
    // same month in two years, so the year has to be compared too.
    const Case cases[] = {
        {QDate(2026, 1, 8), QDate(2026, 1, 28), "Inconsistências Contábeis 01-2026"},
        {QDate(2026, 1, 8), QDate(2026, 1, 8), "Inconsistências Contábeis 01-2026"},
        {QDate(2025, 12, 30), QDate(2026, 1, 2), "Inconsistências Contábeis 12-2025 a 01-2026"},
        {QDate(2025, 1, 5), QDate(2026, 1, 5), "Inconsistências Contábeis 01-2025 a 01-2026"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InconsistencyListHeader::nomeDocumento(c.primeira, c.ultima), QString::fromUtf8(c.nome));
}
