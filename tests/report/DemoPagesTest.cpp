#include "reportengine/DisplayListQueries.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "framework/LibraryApplication.h"
#include "framework/TDateField.h"
#include "hostdb/DemoData.h"
#include "hostdb/HostDatabase.h"
#include "hostpg/PgDemoData.h"
#include "hostpg/PgHostDatabase.h"
#include "report/layouts/ReportLayout.h"
#include "report/layouts/ReportLayoutSet.h"
#include "report/screen/TRadioGroup.h"
#include "report/screen/U_RConsumoObjetoCusto.h"
#include "reportengine/DisplayFormat.h"
#include "reportengine/GroupBreaks.h"
#include "reportengine/MergedRowSource.h"
#include "reportengine/NumberFit.h"
#include "reportengine/TextMeasure.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The ten layouts over the demo data of January 2026, every kind of item, read from their page
// display lists as a reader reads the paper: no number printed cut, no text beyond the printable
// area (measured with the glyph advances the painter draws with), no group header left at the foot
// of a page without its lines, no page that holds only a footer or the total.
namespace {

using report::DisplayText;

struct DemoPages : ::testing::Test
{
    // The demo's rows on the suite's server: on PostgreSQL the same rows, copied from the SQLite
    // demo generated beside them.
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        if (testServer() == TestServer::PostgreSql) {
            if (pgTestConnInfo().isEmpty())
                return;
            server = new PgTestDatabase;
            hostpg::createDemoDatabase(server->connInfo(), 1, dir->path());
        } else {
            hostdb::createDemoDatabase(dir->path());
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        delete dir;
        dir = nullptr;
    }
    static bool unavailable() { return testServer() == TestServer::PostgreSql && !server; }

    void SetUp() override
    {
        if (unavailable())
            GTEST_SKIP() << "TALVO_PG_TEST_CONNINFO não definido";
    }

    DemoPages()
    {
        if (unavailable())
            return;
        host = server ? db::Connection(hostpg::openSession(server->connInfo(), QStringLiteral("ANA.SILVA")))
                      : db::Connection(hostdb::openSession(dir->path(), QStringLiteral("ANA.SILVA")));
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(host);
        LibraryApplication::setOnException([this](const std::exception_ptr &failure) {
            failures << LibraryApplication::failureText(failure);
        });
        screen = std::make_unique<TF_RConsumoObjetoCusto>();
        screen->setMessageSink([this](QMessageBox::Icon, const QString &text, QWidget *) { failures << text; });
        screen->setReportOutput([this](report::ReportLayout &layout, db::Query &query, report::ReportDevice, QWidget *) {
            EXPECT_TRUE(layout.report().generate());
            pages[layout.name()] = layout.report().displayList();
            queryRows[layout.name()] = query.recordCount();
            double valor = 0;
            for (int row = 0; row < query.recordCount(); ++row)
                valor += query.value(row, query.fieldIndex(QStringLiteral("VALOR"))).toDouble();
            queryValor[layout.name()] = valor;
            // The lines read the query's rows, which the run closes once the report is out.
            const auto merged = std::dynamic_pointer_cast<const report::MergedRowSource>(layout.report().printedRows());
            lineCounts[layout.name()] = merged ? merged->rowCount() : -1;
            if (merged)
                keyOrderFaults[layout.name()] = keyOrderFaultsOf(*merged, layout.report().layout());
        });
        screen->show();
        screen->cxDateEdit1->lineEdit()->setText(QStringLiteral("01/01/2026"));
        screen->cxDateEdit2->lineEdit()->setText(QStringLiteral("31/01/2026"));
        screen->ckMateriais->setChecked(true);
        screen->ckServico->setChecked(true);
    }
    ~DemoPages() override
    {
        screen.reset();
        LibraryApplication::setOnException({});
        database.close();
        if (host.postgres())
            hostpg::closeSession(host.postgres());
        else if (host.sqlite())
            hostdb::closeSession(host.sqlite());
    }

    const report::PageDisplayList &produce(int grouping, bool detail, bool level, bool materials, const QString &name)
    {
        TF_RConsumoObjetoCusto &s = *screen;
        s.CbDetalhe->setChecked(false);
        s.group_opcao->setItemIndex(grouping);
        s.cbFamilia->setChecked(level);
        s.cbMaterial->setChecked(materials);
        s.CbDetalhe->setChecked(detail);
        s.findChild<QToolButton *>(QStringLiteral("B_Visualiza"))->click();
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        return pages[name];
    }

    static inline TempDir *dir = nullptr;
    static inline PgTestDatabase *server = nullptr;
    db::Connection host;
    db::Database database;
    std::unique_ptr<TF_RConsumoObjetoCusto> screen;
    QMap<QString, report::PageDisplayList> pages;
    QMap<QString, int> queryRows;
    QMap<QString, double> queryValor;
    QMap<QString, int> lineCounts;
    QMap<QString, QStringList> keyOrderFaults;

    // Lines of a group whose key does not come strictly after the one above.
    static QStringList keyOrderFaultsOf(const report::MergedRowSource &merged, const report::Layout &layout)
    {
        QStringList faults;
        const report::GroupBreaks breaks(layout, merged);
        for (int line = 1; line < merged.rowCount(); ++line) {
            if (breaks.firstBreakLevel(line) < int(layout.groups.size()))
                continue;
            int order = 0;
            for (const int column : merged.keyColumns())
                if ((order = report::MergedRowSource::compareValues(merged.value(line - 1, column),
                                                                    merged.value(line, column))) != 0)
                    break;
            if (order >= 0)
                faults << QStringLiteral("line %1").arg(line);
        }
        return faults;
    }
    QStringList failures;
};

struct LayoutChoice
{
    const char *name;
    int grouping;
    bool detail, level, materials;
};

const LayoutChoice kLayouts[] = {
    {"ppReport_FAnalitico", 0, true, true, true}, {"ppReport_FOM", 0, false, true, true},
    {"ppReport_FO", 0, false, true, false},        {"ppReport_FM", 0, false, false, true},
    {"ppReport_F", 0, false, false, false},         {"ppReport_OAnalitico", 1, true, true, true},
    {"ppReport_OFM", 1, false, true, true},         {"ppReport_OF", 1, false, true, false},
    {"ppReport_OM", 1, false, false, true},         {"ppReport_O", 1, false, false, false},
};

// Where a text's ink falls across the page: its width at its alignment, cut at its box if it clips.
QPair<qreal, qreal> inkSpan(const DisplayText &t, report::TextMeasure &measure)
{
    const qreal width = measure.widthMm(t.text, t.font);
    qreal left = t.rectMm.left();
    if (t.alignment & Qt::AlignRight)
        left = t.rectMm.right() - width;
    else if (t.alignment & Qt::AlignHCenter)
        left = t.rectMm.left() + (t.rectMm.width() - width) / 2;
    qreal right = left + width;
    if (t.clip) {
        left = std::max(left, t.rectMm.left());
        right = std::min(right, t.rectMm.right());
    }
    return {left, right};
}

QString where(const report::DisplayPage &page, const DisplayText &t)
{
    return QStringLiteral("page %1, %2 \"%3\"").arg(page.number).arg(t.source, t.text);
}

TEST_F(DemoPages, NoNumberIsCutAndNoTextLeavesThePrintableArea)
{
    report::TextMeasure measure;
    // Some design boxes end a little past the right margin (the report code by 0.3 mm, the value
    // column of ppReport_OAnalitico by 0.6 mm), still far from the paper's unprintable edge; a text
    // that leaves the margins by more than a millimetre is off the page.
    constexpr qreal margin = 6.35, tolerance = 0.01, marginTolerance = 1.0;
    for (const LayoutChoice &c : kLayouts) {
        const QString name = QString::fromLatin1(c.name);
        const report::PageDisplayList &list = produce(c.grouping, c.detail, c.level, c.materials, name);
        // A summary of the demo month may fit one page (seven families); the others fill several.
        ASSERT_GT(list.pages.size(), c.detail || c.materials ? 1 : 0) << c.name;
        const qreal right = list.pageSizeMm.width() - margin;
        const qreal bottom = list.pageSizeMm.height() - margin;
        QStringList cut, outside;
        int numbers = 0;
        for (const report::DisplayPage &page : list.pages) {
            for (const DisplayText &t : page.texts) {
                if (report::NumberFit::readsAsNumber(t.text)) {
                    ++numbers;
                    if (measure.widthMm(t.text, t.font) > t.rectMm.width() + tolerance)
                        cut << where(page, t);
                    EXPECT_GE(t.font.pointSize, report::NumberFit::minimumPointSize) << where(page, t).toStdString();
                }
                const auto [inkLeft, inkRight] = inkSpan(t, measure);
                if (inkLeft < margin - marginTolerance || inkRight > right + marginTolerance
                    || t.rectMm.top() < margin - marginTolerance || t.rectMm.bottom() > bottom + marginTolerance)
                    outside << where(page, t);
            }
        }
        EXPECT_GT(numbers, 0) << c.name;
        EXPECT_TRUE(cut.isEmpty()) << c.name << " cut: " << cut.mid(0, 10).join("; ").toStdString();
        EXPECT_TRUE(outside.isEmpty()) << c.name << " outside: " << outside.mid(0, 10).join("; ").toStdString();
    }
}

TEST_F(DemoPages, GroupsKeepTheirHeadersAndFootersWithTheirLines)
{
    for (const LayoutChoice &c : kLayouts) {
        const report::PageDisplayList &list =
            produce(c.grouping, c.detail, c.level, c.materials, QString::fromLatin1(c.name));
        const QStringList stranded = displaylist::strandedBands(list);
        EXPECT_TRUE(stranded.isEmpty()) << c.name << ": " << stranded.join("; ").toStdString();
    }
}

// The demo month repeats materials, cost objects and families at many entry moments: every summary
// prints each key once within its group, in the key's order, and its total is the query's.
TEST_F(DemoPages, SummariesPrintEachKeyOncePerGroupWithTheQueryTotal)
{
    for (const LayoutChoice &c : kLayouts) {
        if (c.detail)
            continue;
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const report::PageDisplayList &list = produce(c.grouping, c.detail, c.level, c.materials, name);
        ASSERT_GT(lineCounts[name], 0);
        EXPECT_LT(lineCounts[name], queryRows[name]);
        EXPECT_TRUE(keyOrderFaults[name].isEmpty()) << keyOrderFaults[name].mid(0, 10).join("; ").toStdString();
        const QStringList summary = displaylist::allSourceTexts(list, QStringLiteral("VALOR"));
        ASSERT_FALSE(summary.isEmpty());
        EXPECT_EQ(summary.last(), report::DisplayFormat::formatNumber(queryValor[name], QStringLiteral("#,0.00;-#,0.00")));
    }
}

} // namespace
