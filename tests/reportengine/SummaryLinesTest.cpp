#include "ReportRows.h"
#include "XlsxContents.h"
#include "support/TempDir.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/DisplayFormat.h"
#include "reportengine/XlsxExporter.h"
#include "support/PrintedLines.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace report;
using Kind = BandRef::Kind;

// The eight summary layouts print one line per key they show within their groups, whatever the
// query keeps apart (entry moment, a cost object, family or material the layout does not show);
// their totals add every row as before.
namespace {

struct Movement
{
    int familia;
    const char *nomeFamilia;
    int objeto;
    const char *nomeObjeto;
    int material;
    const char *nomeMaterial;
    const char *und;
    double quantidade, valor;
    QDateTime entrada;
};

QDateTime at(int day, int hour) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0)); }

// Cost objects 2 and 11 sort differently as codes and as captions; material 300 and 1002 too.
const Movement movements[] = {
    {1, "FERRAGENS", 11, "DIRETORIA", 1002, "CABO", "UN", 17, 170.00, at(5, 8)},
    {1, "FERRAGENS", 11, "DIRETORIA", 1002, "CABO", "UN", 7, 73.50, at(6, 10)},  // another moment
    {1, "FERRAGENS", 2, "OFICINA", 1002, "CABO", "UN", 2, 21.00, at(5, 8)},      // another cost object
    {1, "FERRAGENS", 2, "OFICINA", 300, "LIXA", "FL", 5, 12.50, at(5, 8)},       // another material
    {1, "FERRAGENS", 2, "OFICINA", 300, "LIXA", "FL", -5, -12.50, at(8, 9)},     // its return
    {2, "TINTAS", 11, "DIRETORIA", 300, "LIXA", "FL", 3, 9.00, at(5, 8)},
    {2, "TINTAS", 2, "OFICINA", 300, "LIXA", "FL", 1, 4.00, at(6, 8)},
};

// The movements as the summary query returns them, in its order: the family query by family code
// and cost-object caption, the cost-object query by cost-object code and family code, then the
// material. The fixture keeps the columns a layout hides filled: the lines must fold them anyway.
QVector<ReportRow> queryRows(bool porObjeto)
{
    QVector<Movement> sorted(std::begin(movements), std::end(movements));
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Movement &a, const Movement &b) {
        const auto key = [&](const Movement &m) {
            return porObjeto ? std::tuple(m.objeto, QString(), m.familia, m.material)
                             : std::tuple(m.familia, QStringLiteral("%1 - %2").arg(m.objeto).arg(m.nomeObjeto), 0,
                                          m.material);
        };
        return key(a) < key(b);
    });
    QVector<ReportRow> rows;
    for (const Movement &m : sorted) {
        ReportRow r;
        r.tipo.clear();
        r.documento.clear();
        r.usuario.clear();
        r.familia = m.familia;
        r.descFamilia = porObjeto ? QString::fromUtf8(m.nomeFamilia)
                                  : QStringLiteral("%1 - %2").arg(m.familia).arg(QString::fromUtf8(m.nomeFamilia));
        r.objetoCusto = m.objeto;
        r.descObjetoCusto = QStringLiteral("%1 - %2").arg(m.objeto).arg(QString::fromUtf8(m.nomeObjeto));
        r.material = m.material;
        r.descMaterial = QString::fromUtf8(m.nomeMaterial);
        r.und = QString::fromUtf8(m.und);
        r.quantidade = m.quantidade;
        r.valor = m.valor;
        r.entrada = m.entrada;
        rows.append(r);
    }
    return rows;
}

struct SummaryCase
{
    const char *layout;
    QStringList lines;  // detail lines as printed
    QStringList totals; // group footers and the summary, in order of printing
};

const SummaryCase cases[] = {
    {"ppReport_FOM",
     {"1002|CABO|UN|24,00|10,146|243,50", "1002|CABO|UN|2,00|10,500|21,00", "300|LIXA|FL|3,00|3,000|9,00",
      "300|LIXA|FL|1,00|4,000|4,00"},
     {"24,00|243,50", "2,00|21,00", "26,00|264,50", "3,00|9,00", "1,00|4,00", "4,00|13,00", "Total|30,00|277,50"}},
    // Cost-object captions sort as text, as the family query sorts them: 11 before 2.
    {"ppReport_FO",
     {"11 - DIRETORIA|24,00|10,146|243,50", "2 - OFICINA|2,00|10,500|21,00", "11 - DIRETORIA|3,00|3,000|9,00",
      "2 - OFICINA|1,00|4,000|4,00"},
     {"26,00|264,50", "4,00|13,00", "Total|30,00|277,50"}},
    // The material and its return net to nothing and print no line; the family total still adds them.
    {"ppReport_FM", {"1002|CABO|UN|26,00|10,173|264,50", "300|LIXA|FL|4,00|3,250|13,00"},
     {"26,00|264,50", "4,00|13,00", "Total|30,00|277,50"}},
    {"ppReport_F", {"1 - FERRAGENS|26,00|10,173|264,50", "2 - TINTAS|4,00|3,250|13,00"}, {"Total|30,00|277,50"}},
    {"ppReport_OFM",
     {"1002|CABO|UN|2,00|10,500|21,00", "300|LIXA|FL|1,00|4,000|4,00", "1002|CABO|UN|24,00|10,146|243,50",
      "300|LIXA|FL|3,00|3,000|9,00"},
     {"2,00|21,00", "1,00|4,00", "3,00|25,00", "24,00|243,50", "3,00|9,00", "27,00|252,50", "Total|30,00|277,50"}},
    {"ppReport_OF",
     {"2|FERRAGENS|2,00|10,500|21,00", "2|TINTAS|1,00|4,000|4,00", "11|FERRAGENS|24,00|10,146|243,50",
      "11|TINTAS|3,00|3,000|9,00"},
     {"3,00|25,00", "27,00|252,50", "Total|30,00|277,50"}},
    // Materials across families, in the order of their codes: 300 before 1002.
    {"ppReport_OM",
     {"300|LIXA|FL|1,00|4,000|4,00", "1002|CABO|UN|2,00|10,500|21,00", "300|LIXA|FL|3,00|3,000|9,00",
      "1002|CABO|UN|24,00|10,146|243,50"},
     {"3,00|25,00", "27,00|252,50", "Total|30,00|277,50"}},
    // Cost objects in the order of their codes: 2 before 11.
    {"ppReport_O", {"2 - OFICINA|3,00|8,333|25,00", "11 - DIRETORIA|27,00|9,352|252,50"}, {"Total|30,00|277,50"}},
};

class SummaryLinesTest : public ::testing::Test
{
protected:
    SummaryLinesTest() : layouts(LayoutServices{}) {}

    TempDir temp;
    ReportLayoutSet layouts;
};

} // namespace

TEST_F(SummaryLinesTest, EachSummaryPrintsOneLinePerShownKeyAndKeepsItsTotals)
{
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.layout);
        ReportLayout &layout = layouts.layout(QString::fromLatin1(c.layout));
        layout.setRowSource(reportRows(queryRows(layout.name().startsWith(u"ppReport_O"))));
        ASSERT_TRUE(layout.report().generate());
        const PageDisplayList list = layout.report().displayList();
        EXPECT_EQ(printedLines(list, [](const DisplayText &t) { return t.band.kind == Kind::Detail; }), c.lines);
        EXPECT_EQ(printedLines(list, [](const DisplayText &t) {
                      return t.band.kind == Kind::GroupFooter || t.band.kind == Kind::Summary;
                  }),
                  c.totals);
    }
}

TEST_F(SummaryLinesTest, TheWorkbookListsTheLinesOfThePages)
{
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.layout);
        ReportLayout &layout = layouts.layout(QString::fromLatin1(c.layout));
        layout.setRowSource(reportRows(queryRows(layout.name().startsWith(u"ppReport_O"))));
        ASSERT_TRUE(layout.report().generate());
        const QStringList pdf =
            printedLines(layout.report().displayList(), [](const DisplayText &t) { return t.band.kind == Kind::Detail; });

        const QString file = temp.file(layout.name() + QStringLiteral(".xlsx"));
        QString error;
        ASSERT_TRUE(XlsxExporter::exportToFile(layout.report(), file, {}, &error)) << error.toStdString();
        const XlsxContents x = XlsxContents::read(file);
        QStringList formats; // the detail fields left to right, as the workbook's columns
        QVector<const LayoutItem *> fields;
        for (const LayoutItem &item : layout.report().layout().detail.items)
            if (item.kind == LayoutItem::Kind::Field)
                fields.append(&item);
        std::stable_sort(fields.begin(), fields.end(),
                         [](const LayoutItem *a, const LayoutItem *b) { return a->box.left() < b->box.left(); });
        for (const LayoutItem *item : fields)
            formats << item->format;

        const int groups = int(layout.report().layout().groups.size());
        QStringList workbook;
        for (auto row = x.rows.find(x.frozenRows); row != x.rows.end(); ++row) {
            const bool total = std::any_of(row->begin(), row->end(), [](const XlsxCell &c) { return !c.formula.isEmpty(); });
            if (total || x.outlineLevels.value(row.key(), 0) != groups)
                continue;
            QStringList line;
            for (auto cell = row->begin(); cell != row->end(); ++cell) {
                const QString format = formats.value(cell.key());
                const QString text = cell->isText || format.isEmpty()
                                         ? cell->value
                                         : DisplayFormat::formatNumber(cell->value.toDouble(), format);
                if (!text.isEmpty())
                    line << text;
            }
            workbook << line.join(u'|');
        }
        EXPECT_EQ(workbook, pdf);
    }
}
