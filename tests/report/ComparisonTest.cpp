/*
 * Covers the comparison of a report with an earlier period, from the choice of dates to the
 * printed page. The period rule and the batch word are tested alone, on literal values. The
 * remaining tests drive the screen: a fixture stores movements in January and February, replaces
 * the output step with one that records what was generated, and returns that record from each run.
 * The compared report is then held against the two months' own reports, line by line. The last
 * test saves the choice to settings and restores it into a second screen.
 */
#include "ScreenFixture.h"

#include "report/layouts/ComparisonLayout.h"
#include "report/screen/ComparisonPeriod.h"
#include "report/screen/ReportBatchFilters.h"
#include "report/screen/ScreenMemory.h"
#include "reportengine/RowSource.h"
#include "support/TempDir.h"

#include <QSettings>

#include <stdexcept>

using namespace report;

namespace {

// Takes day, month and year in the order the dates are printed, which keeps the table below
// readable.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

} // namespace

TEST(ComparisonPeriod, SameDaysBeforeWholeMonthsAndYearsOrAYearBack)
{
    // 2 to 28 February is 27 days, so the period before it ends on 1 February and starts on 6
    // January, again 27 days. 1 January to 28 February is two whole months but neither one month
    // nor one year. It therefore counts as 59 days and goes back to 3 November. For a year back, a
    // period that ends with February ends with February there too, on the 28th or the 29th.
    const struct
    {
        QDate inicial, final;
        Comparacao comparacao;
        QDate antes, ate;
    } cases[] = {
        // A whole month beside the whole month before, whatever their lengths.
        {d(1, 2, 2026), d(28, 2, 2026), Comparacao::Anterior, d(1, 1, 2026), d(31, 1, 2026)},
        {d(1, 3, 2026), d(31, 3, 2026), Comparacao::Anterior, d(1, 2, 2026), d(28, 2, 2026)},
        {d(1, 1, 2026), d(31, 1, 2026), Comparacao::Anterior, d(1, 12, 2025), d(31, 12, 2025)},
        {d(1, 1, 2026), d(31, 12, 2026), Comparacao::Anterior, d(1, 1, 2025), d(31, 12, 2025)},
        // Any other period: as many days just before it.
        {d(2, 2, 2026), d(28, 2, 2026), Comparacao::Anterior, d(6, 1, 2026), d(1, 2, 2026)},
        {d(5, 6, 2026), d(5, 6, 2026), Comparacao::Anterior, d(4, 6, 2026), d(4, 6, 2026)},
        {d(1, 1, 2026), d(28, 2, 2026), Comparacao::Anterior, d(3, 11, 2025), d(31, 12, 2025)},
        // A year back keeps whole months whole.
        {d(1, 2, 2025), d(28, 2, 2025), Comparacao::AnoAnterior, d(1, 2, 2024), d(29, 2, 2024)},
        {d(1, 2, 2024), d(29, 2, 2024), Comparacao::AnoAnterior, d(1, 2, 2023), d(28, 2, 2023)},
        {d(10, 6, 2026), d(20, 6, 2026), Comparacao::AnoAnterior, d(10, 6, 2025), d(20, 6, 2025)},
    };
    for (const auto &c : cases) {
        const ComparisonPeriod p = ComparisonPeriod::of(c.inicial, c.final, c.comparacao);
        EXPECT_EQ(p.inicial, c.antes) << c.inicial.toString().toStdString();
        EXPECT_EQ(p.final, c.ate) << c.inicial.toString().toStdString();
    }
    // No comparison asked for, or an end before its start, gives an invalid period and not an
    // error.
    EXPECT_FALSE(ComparisonPeriod::of(d(1, 2, 2026), d(28, 2, 2026), Comparacao::Nenhum).isValid());
    EXPECT_FALSE(ComparisonPeriod::of(d(2, 2, 2026), d(1, 2, 2026), Comparacao::Anterior).isValid());
    EXPECT_EQ(ComparisonPeriod::of(d(1, 2, 2026), d(28, 2, 2026), Comparacao::Anterior).caption(),
              QStringLiteral("Comparado com: 01/01/2026 a 31/01/2026"));
}

TEST(ComparisonPeriod, TheBatchTakesTheThreeWordsAndRefusesOthersInPortuguese)
{
    EXPECT_EQ(ReportBatchFilters::parse(QStringLiteral("comparar=nenhum")).comparar, 0);
    EXPECT_EQ(ReportBatchFilters::parse(QStringLiteral("comparar=anterior")).comparar, 1);
    EXPECT_EQ(ReportBatchFilters::parse(QStringLiteral("comparar=ano-anterior")).comparar, 2);
    // Not naming the filter leaves it unset, which differs from "nenhum", which sets it to 0.
    EXPECT_FALSE(ReportBatchFilters::parse(QStringLiteral("valor=medio")).comparar.has_value());
    try {
        ReportBatchFilters::parse(QStringLiteral("comparar=mes"));
        FAIL() << "accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Valor inválido para comparar: \"mes\" (nenhum, anterior ou ano-anterior)."));
    }
}

namespace {

// The report's printed lines by their key (family, cost object, material) with the period's and
// the comparison period's value.
struct Printed
{
    QString layout;
    QSizeF page;
    QMap<QString, QPair<double, double>> lines;
    // Texts of the page header band are kept apart from those of the other bands, so that the
    // comparison's caption can be looked for where it belongs.
    QStringList header;
    QStringList texts;
};

// A screen whose output is recorded instead of shown. The constructor stores the movements and
// installs the recorder; run then sets the screen, starts the report and hands back the latest
// record.
struct Comparison : ScreenFixture
{
    QList<Printed> printed;

    Comparison()
    {
        // January (the fixture's requisition: material 100, cost object 1, 2 x 30) and a material
        // of another family consumed then only; February: material 100 again, a line at zero
        // value and a return.
        ReportFixture::Requisicao arruela;
        arruela.material = 200;
        arruela.quantidade = 1;
        arruela.valorLedger = 30;
        // Movement date and entry date are set together, so that the movement belongs to January
        // by either one.
        arruela.data = arruela.digitacao = QStringLiteral("2026-01-15 09:00:00");
        arruela.documento = QStringLiteral("101");
        data.add(arruela);
        ReportFixture::Requisicao fevereiro;
        fevereiro.quantidade = 1;
        fevereiro.valorLedger = 45;
        fevereiro.data = fevereiro.digitacao = QStringLiteral("2026-02-10 10:00:00");
        fevereiro.documento = QStringLiteral("102");
        data.add(fevereiro);
        // A copy of February's movement under another cost object, which gives it a line of its
        // own. Its value of 0 checks that such a line is still printed.
        ReportFixture::Requisicao zero = fevereiro;
        zero.objeto = 2;
        zero.valorLedger = 0;
        zero.documento = QStringLiteral("103");
        data.add(zero);
        ReportFixture::Devolucao devolucao;
        devolucao.objeto = 3;
        devolucao.quantidade = 1;
        // A return counts against consumption, so February comes to 45 + 0 - 20 = 25.
        devolucao.valorLedger = 20;
        devolucao.data = devolucao.digitacao = QStringLiteral("2026-02-12 10:00:00");
        data.add(devolucao);

        // Takes the place of the real output and is called by the screen once the report is ready
        // to go out. It captures this, so the fixture has to outlive the screen's use of it.
        screen->setReportOutput([this](ReportLayout &layout, db::Query &, ReportDevice, QWidget *) {
            BandReport &report = layout.report();
            // Pages, page size and printed rows are read from the report after it has been
            // generated.
            report.generate();
            Printed p{layout.name(), report.pageSizeMm(0), {}, {}, {}};
            const RowSource &rows = *report.printedRows();
            // Negative when the rows have no column for the earlier period, as in a plain report.
            // The second value is then recorded as 0.
            const int earlier = rows.columnIndex(ComparisonLayout::earlierColumn);
            for (int line = 0; line < rows.rowCount(); ++line) {
                const auto text = [&](const char *column) {
                    return rows.value(line, rows.columnIndex(QString::fromLatin1(column))).toString();
                };
                const QString key = text("DESC_FAMILIA") + u'|' + text("DESC_OBJETO_CUSTO") + u'|' + text("CODIGO_MATERIAL");
                // Inserting into a QMap replaces the value of a key that is already there, so the
                // record relies on one printed line for each key.
                p.lines.insert(key, {rows.value(line, rows.columnIndex(QStringLiteral("VALOR"))).toDouble(),
                                     earlier < 0 ? 0.0 : rows.value(line, earlier).toDouble()});
            }
            for (int page = 0; page < report.pageCount(); ++page)
                for (const DisplayText &t : report.page(page)->texts)
                    (t.band.kind == BandRef::Kind::PageHeader ? p.header : p.texts) << t.text;
            printed << p;
        });
    }

    Printed run(const QString &inicial, const QString &final, Comparacao comparacao)
    {
        setDates(inicial, final);
        // The choices of the radio group stand in the order of the enum, so the enum's number
        // serves as the index.
        screen->rgp_Comparar->setItemIndex(int(comparacao));
        visualiza();
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(messages.isEmpty());
        // Takes the record out of the list, so that a later run cannot return this one by mistake.
        // With no output, an empty record goes back and the caller's checks fail.
        return printed.isEmpty() ? Printed{} : printed.takeLast();
    }
};

} // namespace

TEST_F(Comparison, EachLineFooterAndTotalOfTheComparisonIsThatPeriodsOwnReport)
{
    // The two plain runs supply the expected values; the third is the report under test.
    const Printed january = run(QStringLiteral("01/01/2026"), QStringLiteral("31/01/2026"), Comparacao::Nenhum);
    const Printed february = run(QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), Comparacao::Nenhum);
    const Printed compared = run(QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), Comparacao::Anterior);

    ASSERT_EQ(compared.layout, QStringLiteral("ppReport_FOM"));
    EXPECT_EQ(january.page, QSizeF(210, 297));
    // The comparison turns the A4 page to landscape, which makes room for the added columns.
    EXPECT_EQ(compared.page, QSizeF(297, 210));
    EXPECT_TRUE(compared.header.contains(QStringLiteral("Comparado com: 01/01/2026 a 31/01/2026")))
        << compared.header.join(u'|').toStdString();
    EXPECT_FALSE(february.texts.contains(QStringLiteral("Valor Anterior")));

    // Every key of either month, each with what that month's own report prints for it.
    QStringList keys = january.lines.keys() + february.lines.keys();
    // A key found in both months is listed twice before this, while the compared report joins the
    // two into one line.
    keys.removeDuplicates();
    EXPECT_EQ(compared.lines.size(), keys.size());
    double totalAntes = 0, totalAgora = 0;
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(compared.lines.contains(key));
        // A key missing from one month reads as 0 there, because value() gives a default pair. A
        // line known only to January must therefore show 0 for February, and the other way round.
        EXPECT_DOUBLE_EQ(compared.lines[key].first, february.lines.value(key).first);
        EXPECT_DOUBLE_EQ(compared.lines[key].second, january.lines.value(key).first);
        totalAgora += compared.lines[key].first;
        totalAntes += compared.lines[key].second;
    }
    EXPECT_DOUBLE_EQ(totalAntes, 90.0);  // 2 x 30 and 1 x 30
    EXPECT_DOUBLE_EQ(totalAgora, 25.0);  // 45, a zero and a return of 20
    // The family only January had prints its footer with nothing in February; the total both.
    EXPECT_TRUE(compared.texts.contains(QStringLiteral("-100,0%")));
    EXPECT_TRUE(compared.texts.contains(QStringLiteral("\u2013")));
    // The grand total goes from 90 to 25: (25 - 90) / 90 = -0.722, printed as -72,2%.
    EXPECT_TRUE(compared.texts.contains(QStringLiteral("-72,2%"))) << compared.texts.join(u'|').toStdString();
    // Cost objects without an earlier value would lead to a division by zero. Neither of its
    // results may appear as text.
    EXPECT_FALSE(compared.texts.join(u'|').contains(QStringLiteral("inf")));
    EXPECT_FALSE(compared.texts.join(u'|').contains(QStringLiteral("nan")));
}

TEST_F(Comparison, TheAnalyticReportAndNoneStayAsTheyAre)
{
    const Printed plain = run(QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), Comparacao::Nenhum);
    EXPECT_FALSE(plain.header.join(u'|').contains(QStringLiteral("Comparado com")));
    screen->CbDetalhe->setChecked(true);
    // Ticking the analytic report disables the choice of comparison at once, before any run.
    EXPECT_FALSE(screen->rgp_Comparar->isEnabled());
    // run still sets the index on the disabled group, so this also checks that a choice left there
    // has no effect on the layout, the page or the header.
    const Printed analytic = run(QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), Comparacao::AnoAnterior);
    EXPECT_EQ(analytic.layout, QStringLiteral("ppReport_FAnalitico"));
    EXPECT_EQ(analytic.page, QSizeF(210, 297));
    EXPECT_FALSE(analytic.header.join(u'|').contains(QStringLiteral("Comparado com")));
    screen->CbDetalhe->setChecked(false);
    EXPECT_TRUE(screen->rgp_Comparar->isEnabled());
}

TEST_F(Comparison, TheScreenRemembersTheChoice)
{
    TempDir dir;
    // An INI file in the temporary folder keeps the test away from the settings of the user who
    // runs it.
    QSettings settings(dir.file(QStringLiteral("memoria.ini")), QSettings::IniFormat);
    screen->rgp_Comparar->setItemIndex(2);
    ScreenMemory::save(*screen, settings, QStringLiteral("ANA.SILVA@teste"));
    const auto other = makeScreen();
    // A new screen starts at 0, which shows that the 2 found below came from the settings.
    EXPECT_EQ(other->rgp_Comparar->ItemIndex(), 0);
    // Restored under the same user key it was saved with.
    ScreenMemory::restore(*other, settings, QStringLiteral("ANA.SILVA@teste"));
    EXPECT_EQ(other->rgp_Comparar->ItemIndex(), 2);
}
