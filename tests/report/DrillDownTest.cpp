#include "reportqueries/ReportFixture.h"

#include "report/layouts/ReportLayout.h"
#include "report/screen/LineSlice.h"
#include "report/screen/QueryWaitDialog.h"
#include "report/screen/ReportDrillDown.h"
#include "report/screen/ScreenFilters.h"
#include "report/screen/U_RConsumoObjetoCusto.h"
#include "reportengine/BandReport.h"
#include "reportengine/MergedRowSource.h"

#include "dataaccess/Query.h"
#include "framework/preview/LineDetailPointer.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/U_Preview.h"
#include "framework/EAbort.h"
#include "framework/LibraryApplication.h"
#include "dataaccess/Database.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using namespace report;
using Kind = BandRef::Kind;

namespace {

// A month of every kind of movement over two families, a cost object with a child and a direct
// application of a material and of a service, valued so that no two lines print the same figure.
// The direct applications' items sit in their materials' home warehouse, where the summary and
// analytic texts join them alike.
void fillMonth(ReportFixture &data)
{
    data.exec(QStringLiteral(
        "INSERT INTO TALVO.USUARIO_EMPRESA (USERNAME, CODIGO_EMPRESA) VALUES ('ANA.SILVA', 1), ('ANA.SILVA', 2);"
        "INSERT INTO TALVO_MAT.GRUPO VALUES (1, 10, 'Cabos'), (2, 20, 'Tubos');"));
    data.entrada(100, 10, QStringLiteral("2026-01-02 08:00:00"));
    data.entrada(200, 20, QStringLiteral("2026-01-02 08:00:00"));
    data.entrada(300, 5, QStringLiteral("2026-01-02 08:00:00"));
    const auto requisicao = [&](int material, double quantidade, int objeto, const char *documento, double valor,
                                const char *momento = "2026-01-10 10:00:00") {
        ReportFixture::Requisicao r;
        r.material = material;
        r.quantidade = quantidade;
        r.objeto = objeto;
        r.documento = QString::fromLatin1(documento);
        r.valorLedger = valor;
        r.data = r.digitacao = QString::fromLatin1(momento);
        data.add(r);
    };
    // Material 100 for cost object 1 at two moments: the summary folds both rows into one line.
    requisicao(100, 2, 1, "100", 15);
    requisicao(100, 3, 1, "101", 12, "2026-01-12 09:00:00");
    requisicao(200, 1, 2, "102", 50);
    requisicao(100, 4, 10, "103", 8, "2026-01-15 11:00:00");
    ReportFixture::Devolucao devolucao;
    devolucao.quantidade = 1;
    devolucao.data = devolucao.digitacao = QStringLiteral("2026-01-20 10:00:00");
    devolucao.valorLedger = 13;
    data.add(devolucao);
    ReportFixture::RequisicaoProduto produto;
    produto.material = 200;
    produto.quantidade = 2;
    produto.objeto = 3;
    produto.valorLedger = 21;
    data.add(produto);
    const int nota = data.add(ReportFixture::Nota{});
    const auto aplicacao = [&](int material, double quantidade, double valorUnitario, int objeto, double valor) {
        ReportFixture::ItemEntrada item;
        item.material = material;
        item.quantidade = quantidade;
        item.valorUnitario = valorUnitario;
        data.add(nota, item);
        ReportFixture::Rateio rateio;
        rateio.material = material;
        rateio.objeto = objeto;
        rateio.valor = valor;
        data.add(nota, rateio);
    };
    aplicacao(100, 2, 10, 10, 400);
    aplicacao(300, 3, 5, 1, 250);
}

ReportBatchFilters january(int agrupamento, bool nivel, bool materiais, int valor = 0)
{
    ReportBatchFilters f;
    f.dataInicial = QStringLiteral("01/01/2026");
    f.dataFinal = QStringLiteral("31/01/2026");
    f.agrupamento = agrupamento;
    f.exibirNivel = nivel;
    f.exibirMateriais = materiais;
    f.estoque = f.adMateriais = f.adServico = true;
    f.valor = valor;
    return f;
}

// Runs the report of `filters` through a screen never shown and hands its generated layout over
// while its rows are open.
void runReport(const ReportBatchFilters &filters, const std::function<void(ReportLayout &)> &onReport)
{
    TF_RConsumoObjetoCusto screen;
    screen.setMessageSink([](QMessageBox::Icon, const QString &text, QWidget *) {
        ADD_FAILURE() << text.toStdString();
    });
    screen.setReportOutput([&](ReportLayout &layout, db::Query &, ReportDevice, QWidget *) {
        ASSERT_TRUE(layout.report().generate());
        onReport(layout);
    });
    screen.FormShow();
    ScreenFilters::type(filters, screen);
    screen.B_VisualizaClick(nullptr);
}

// The texts of `column` printed in the band `hit` points at.
QString printedIn(const BandReport &report, int page, const BandHit &hit, const char *column)
{
    for (const DisplayText &t : report.page(page)->texts)
        if (t.band == hit.band && t.source == QLatin1String(column) && hit.rectMm.contains(t.rectMm.center()))
            return t.text;
    return {};
}

struct Line
{
    int page;
    BandHit hit;
};

// Every distinct band of the report's body, top to bottom, page after page.
QVector<Line> bandsOf(const BandReport &report)
{
    QVector<Line> lines;
    for (int page = 0; page < report.pageCount(); ++page) {
        const QSizeF size = report.pageSizeMm(page);
        for (qreal y = 0; y < size.height(); y += 0.2)
            if (const auto hit = report.hitAt(page, {size.width() / 2, y}))
                if (lines.isEmpty() || lines.last().page != page || lines.last().hit.rectMm != hit->rectMm)
                    lines.append({page, *hit});
    }
    return lines;
}

QString analyticTotal(const DrillDownRequest &request, QString *layoutName = nullptr)
{
    QString total;
    ReportDrillDown::run(request, nullptr, [&](ReportLayout &layout, db::Query &, ReportDevice, QWidget *) {
        if (layoutName)
            *layoutName = layout.name();
        BandReport &report = layout.report();
        EXPECT_TRUE(report.generate());
        for (const Line &line : bandsOf(report))
            if (line.hit.band.kind == Kind::Summary)
                total = printedIn(report, line.page, line.hit, "VALOR");
    });
    return total;
}

struct DrillDownTest : ::testing::Test
{
    ReportFixture data;
    QStringList failures;

    DrillDownTest()
    {
        fillMonth(data);
        LibraryApplication::setOnException(
            [this](const std::exception_ptr &failure) { failures << LibraryApplication::failureText(failure); });
    }
    ~DrillDownTest() override { LibraryApplication::setOnException({}); }
};

} // namespace

// For every kind of line of the eight summaries (a line, a group header, a group footer) the
// analytic report of its slice totals the figure the summary printed for it; lines folded from
// several query rows (two entry moments, or materials under "Última Compra" in a layout that
// shows none) included.
TEST_F(DrillDownTest, TheAnalyticTotalOfEveryLineIsTheFigureItPrinted)
{
    struct Case
    {
        int agrupamento;
        bool nivel, materiais;
        int valor;
        const char *layout;
    };
    const Case cases[] = {
        {0, true, true, 0, "ppReport_FOM"}, {0, true, false, 0, "ppReport_FO"}, {0, false, true, 0, "ppReport_FM"},
        {0, false, false, 0, "ppReport_F"}, {1, true, true, 0, "ppReport_OFM"}, {1, true, false, 0, "ppReport_OF"},
        {1, false, true, 0, "ppReport_OM"}, {1, false, false, 0, "ppReport_O"},  {0, false, false, 1, "ppReport_F"},
        {1, false, false, 1, "ppReport_O"},
    };
    for (const Case &c : cases) {
        const ReportBatchFilters summary = january(c.agrupamento, c.nivel, c.materiais, c.valor);
        int detailed = 0, folded = 0;
        runReport(summary, [&](ReportLayout &layout) {
            ASSERT_EQ(layout.name(), QLatin1String(c.layout));
            const BandReport &report = layout.report();
            const auto *lines = dynamic_cast<const MergedRowSource *>(report.printedRows().get());
            ASSERT_NE(lines, nullptr);
            const QVector<Line> bands = bandsOf(report);
            for (const Line &line : bands) {
                if (!LineSlice::detailable(line.hit))
                    continue;
                // A header's figure is its footer's: the footer of the same group and keys.
                QString expected;
                if (line.hit.band.kind == Kind::GroupHeader) {
                    for (const Line &other : bands)
                        if (other.hit.band.kind == Kind::GroupFooter && other.hit.band.group == line.hit.band.group
                            && other.hit.keys == line.hit.keys)
                            expected = printedIn(report, other.page, other.hit, "VALOR");
                } else {
                    expected = printedIn(report, line.page, line.hit, "VALOR");
                }
                ASSERT_FALSE(expected.isEmpty()) << c.layout;
                if (line.hit.band.kind == Kind::Detail && lines->sourceRows(line.hit.row).size() > 1)
                    ++folded;
                const auto request = LineSlice::request(line.hit, *report.printedRows(), summary);
                ASSERT_TRUE(request) << c.layout;
                QString analytic;
                EXPECT_EQ(analyticTotal(*request, &analytic), expected)
                    << c.layout << " valor " << c.valor << ": " << request->title.toStdString();
                EXPECT_EQ(analytic, c.agrupamento == 0 ? "ppReport_FAnalitico" : "ppReport_OAnalitico");
                ++detailed;
            }
        });
        EXPECT_GE(detailed, 2) << c.layout;
        if (c.valor == 1 || QLatin1String(c.layout).endsWith(u'M')) {
            EXPECT_GT(folded, 0) << c.layout << " valor " << c.valor;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// A material line of the cost-object summary: the slice keeps the summary's filters, fixes the
// line's family, material and cost object (alone, without its children) and names them.
TEST_F(DrillDownTest, ALineFixesItsCodesAndNamesThemInTheTitle)
{
    ReportBatchFilters summary = january(1, true, true);
    summary.objetosCusto = QStringList{QStringLiteral("1")};
    summary.objetosFilhos = true;
    summary.almoxarifado = 1;
    runReport(summary, [&](ReportLayout &layout) {
        const BandReport &report = layout.report();
        std::optional<DrillDownRequest> line, footer;
        for (const Line &l : bandsOf(report)) {
            const auto request = LineSlice::request(l.hit, *report.printedRows(), summary);
            if (l.hit.band.kind == Kind::Detail && !line)
                line = request;
            if (l.hit.band.kind == Kind::GroupFooter && l.hit.band.group == 0 && !footer)
                footer = request;
        }
        ASSERT_TRUE(line && footer);
        EXPECT_EQ(line->title, QStringLiteral("Analítico - Material 100 - Cabo - Objeto Custo 1 - Administração"));
        EXPECT_EQ(line->filters.material, 100);
        EXPECT_EQ(line->filters.familia, 10);
        EXPECT_EQ(line->filters.objetosCusto, QStringList{QStringLiteral("1")});
        EXPECT_EQ(line->filters.objetosFilhos, false);
        EXPECT_EQ(line->filters.detalhes, true);
        EXPECT_EQ(line->filters.almoxarifado, 1);
        EXPECT_EQ(line->filters.dataInicial, QStringLiteral("01/01/2026"));
        // The cost object's footer fixes the cost object alone.
        EXPECT_EQ(footer->title, QStringLiteral("Analítico - Objeto Custo 1 - Administração"));
        EXPECT_FALSE(footer->filters.material);
        EXPECT_FALSE(footer->filters.familia);
    });
}

namespace {

// Calls `act` once with the first modal window that `matches`, from the event loop that window runs.
void whenModal(const std::function<bool(QWidget *)> &matches, const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, matches, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !matches(modal))
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

bool generated(TF_Preview *preview) { return preview->ppViewer1->pageCount() > 0 && preview->Executed(); }

// The first point of the viewer's page (top to bottom) where the pointer turns into a hand.
std::optional<QPoint> firstDetailablePoint(preview::PageViewer *viewer)
{
    QWidget *viewport = viewer->viewport();
    const QRect page = viewer->pageRect().intersected(viewport->rect());
    for (int y = page.top(); y < page.bottom(); y += 2) {
        const QPoint at(page.center().x(), y);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        if (viewport->cursor().shape() == Qt::PointingHandCursor) {
            EXPECT_EQ(viewport->toolTip(), QStringLiteral("Duplo clique: ver os documentos"));
            return at;
        }
    }
    return std::nullopt;
}

struct SummaryState
{
    int page, zoom, scroll;
    bool operator==(const SummaryState &) const = default;
};

SummaryState stateOf(TF_Preview *p)
{
    return {p->ppViewer1->absolutePageNo(), p->ppViewer1->zoomPercentage(), p->ppViewer1->verticalScrollBar()->value()};
}

} // namespace

// The summary's preview: a double click on its first detailable line opens the analytic report in a
// second window over it, titled with the slice; Esc closes that window and the summary is as it
// was, on the same page, zoom and place, its report not run again. A refused drill-down goes to the
// error dialog and leaves the summary open just the same.
TEST_F(DrillDownTest, TheDetailOpensOverTheSummaryAndClosesBackToItAsItWas)
{
    TF_RConsumoObjetoCusto screen;
    screen.FormShow();
    ScreenFilters::type(january(1, false, true), screen);

    QString detailTitle, contextTitle;
    QStringList menuEntries;
    bool detailGenerated = false;
    bool refusedStillOpen = false;
    std::optional<SummaryState> before, afterDetail;
    whenModal([](QWidget *w) { auto *p = qobject_cast<TF_Preview *>(w); return p && generated(p); },
              [&](QWidget *w) {
                  auto *summary = static_cast<TF_Preview *>(w);
                  summary->ppViewer1->setZoomPercentage(150);
                  summary->ppViewer1->verticalScrollBar()->setValue(40);
                  before = stateOf(summary);
                  const std::optional<QPoint> at = firstDetailablePoint(summary->ppViewer1);
                  if (!at) {
                      ADD_FAILURE() << "no line to detail";
                      summary->reject();
                      return;
                  }
                  whenModal([summary](QWidget *d) { return d != summary && qobject_cast<TF_Preview *>(d); },
                            [&](QWidget *d) {
                                auto *detail = static_cast<TF_Preview *>(d);
                                for (int i = 0; i < 500 && !generated(detail); ++i)
                                    QTest::qWait(20);
                                detailTitle = detail->windowTitle();
                                detailGenerated = detail->ppViewer1->pageCount() > 0;
                                QTest::keyClick(detail, Qt::Key_Escape);
                            });
                  QTest::mouseDClick(summary->ppViewer1->viewport(), Qt::LeftButton, {}, *at);
                  afterDetail = stateOf(summary);
                  EXPECT_TRUE(summary->isVisible());

                  // A right click offers "Detalhar" first, then the window's own entries.
                  QTimer::singleShot(50, [&] {
                      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                      if (!menu) {
                          ADD_FAILURE() << "no menu";
                          return;
                      }
                      for (QAction *a : menu->actions())
                          if (!a->isSeparator())
                              menuEntries << a->text();
                      whenModal([summary](QWidget *d) { return d != summary && qobject_cast<TF_Preview *>(d); },
                                [&](QWidget *d) {
                                    contextTitle = d->windowTitle();
                                    QTest::keyClick(d, Qt::Key_Escape);
                                });
                      menu->actions().first()->trigger();
                      menu->close();
                  });
                  QContextMenuEvent request(QContextMenuEvent::Mouse, *at,
                                            summary->ppViewer1->viewport()->mapToGlobal(*at));
                  QApplication::sendEvent(summary->ppViewer1->viewport(), &request);

                  // The cost object no longer answered for by the user: the run refuses it.
                  data.exec(QStringLiteral("DELETE FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO WHERE CODIGO_OBJETO_CUSTO = 1"));
                  QTest::mouseDClick(summary->ppViewer1->viewport(), Qt::LeftButton, {}, *at);
                  refusedStillOpen = summary->isVisible() && stateOf(summary) == *before;
                  summary->reject();
              });
    screen.B_VisualizaClick(nullptr);

    EXPECT_EQ(detailTitle, QStringLiteral("Analítico - Objeto Custo 1 - Administração"));
    EXPECT_TRUE(detailGenerated);
    ASSERT_FALSE(menuEntries.isEmpty());
    EXPECT_EQ(menuEntries.first(), QStringLiteral("Detalhar"));
    EXPECT_TRUE(menuEntries.contains(QStringLiteral("Sair")));
    EXPECT_EQ(contextTitle, detailTitle);
    ASSERT_TRUE(before && afterDetail);
    EXPECT_EQ(afterDetail->page, before->page);
    EXPECT_EQ(afterDetail->zoom, before->zoom);
    EXPECT_EQ(afterDetail->scroll, before->scroll);
    EXPECT_TRUE(refusedStillOpen);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], QStringLiteral("Objeto Custo (1) não cadastrado ou não permitido para o usuário!"));
}

// The drill-down's statements show the wait window over the preview it was asked from, and its
// "Cancelar" ends the drill-down as quietly as any report's run: nothing opens, nothing is said.
TEST_F(DrillDownTest, TheWaitWindowShowsOverThePreviewAndItsCancelEndsTheDetailQuietly)
{
    QWidget summary;
    summary.show();
    DrillDownRequest request;
    request.filters = january(0, true, true);
    request.filters.detalhes = true;
    request.filters.objetosCusto = QStringList{QStringLiteral("1")};
    request.filters.objetosFilhos = false;
    request.title = QStringLiteral("Analítico - Objeto Custo 1 - Administração");

    data.stallLedger(true);
    QWidget *waitOwner = nullptr;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *wait = qobject_cast<report::QueryWaitDialog *>(QApplication::activeModalWidget());
        if (!wait)
            return;
        poll.stop();
        waitOwner = wait->parentWidget() ? wait->parentWidget()->window() : nullptr;
        wait->cancelButton()->click();
    });
    // Should the window never come, the statement is broken off so that the test fails, not hangs.
    QTimer::singleShot(60000, [] {
        const db::Connection c = db::Database::byAlias(QStringLiteral("Data_Base"))->connection();
        if (PGconn *pg = c.postgres()) {
            if (PGcancel *cancel = PQgetCancel(pg)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        } else {
            sqlite3_interrupt(c.sqlite());
        }
    });
    poll.start();
    bool opened = false;
    EXPECT_THROW(ReportDrillDown::run(request, &summary,
                                      [&](ReportLayout &, db::Query &, ReportDevice, QWidget *) { opened = true; }),
                 EAbort);
    data.stallLedger(false);
    EXPECT_EQ(waitOwner, &summary);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
