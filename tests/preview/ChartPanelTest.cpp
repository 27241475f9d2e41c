/*
 * Covers the chart that goes with a grouped report in the preview, in print and in the export
 * dialog. The fixture shows the form with its report laid out, and its test clicks bars and
 * compares the page reached with the report's group outline. The other two tests need no form: one
 * counts the pages of PDFs printed with different ranges, the other answers the export dialog from
 * a timer. In both, the choice to include the chart travels through a bool pointer.
 */
#include "framework/LibraryApplication.h"
#include "framework/preview/ChartPanel.h"
#include "framework/preview/ExportFormat.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/ReportPrinter.h"
#include "framework/preview/U_Preview.h"
#include "reportengine/BandReport.h"
#include "reportengine/GroupOutline.h"
#include "reportengine/VectorRowSource.h"

#include "FamiliesLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

report::BandReport valuedFamilies()
{
    report::BandReport report(familiesLayout());
    report.setRowSource(familiesRows());
    return report;
}

// Members are destroyed in reverse order, so the form goes before the report it shows.
struct ChartPanelTest : ::testing::Test
{
    report::BandReport report = valuedFamilies();
    TF_Preview form;
    QStringList failures;

    void SetUp() override
    {
        LibraryApplication::setOnException(
            [this](const std::exception_ptr &f) { failures << LibraryApplication::failureText(f); });
        form.setReport(report);
        form.resize(1000, 760);
        form.show();
        // The window need not be the active one: the page box's first focus is stood in for.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.NumEdit1Enter();
        ASSERT_TRUE(form.Executed());
    }
    // The handler holds this fixture's pointer, so it is removed before the fixture goes; failures
    // caught during the test are then reported together.
    void TearDown() override
    {
        LibraryApplication::setOnException({});
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }
};

} // namespace

TEST_F(ChartPanelTest, ShowsOnDemandBesideThePagesAndABarShowsItsGroupsPage)
{
    EXPECT_FALSE(form.Grafico1->isVisible());
    EXPECT_EQ(form.B_Grafico->text(), QStringLiteral("&Gráfico"));
    form.B_Grafico->click();
    ASSERT_TRUE(form.Grafico1->isVisible());
    // Gives the event loop time to lay the panel out before its geometry is read.
    QTest::qWait(20);
    EXPECT_GE(form.Grafico1->geometry().left(), form.ppViewer1->geometry().right());

    const QVector<report::ChartHit> hits = form.Grafico1->hits();
    ASSERT_EQ(hits.size(), 4);
    const QVector<report::OutlineEntry> outline = report::GroupOutline::entries(report.groupMarks());
    // Largest first: the fourth family heads the chart, the first closes it.
    const qreal scale = form.Grafico1->pixelsPerMm();
    // Bars run from the largest family down, the outline in report order, so bar 0 is outline
    // entry 3 and bar 3 is entry 0. Outline pages count from 0 and the viewer's from 1, hence the
    // + 1.
    for (int bar : {0, 3}) {
        // Hit areas are in millimetres, mouse positions in pixels.
        const QPoint at = (hits[bar].rectMm.center() * scale).toPoint();
        QTest::mouseClick(form.Grafico1, Qt::LeftButton, {}, at);
        const int family = 3 - bar;
        EXPECT_EQ(form.ppViewer1->absolutePageNo(), outline[family].page + 1) << bar;
    }
    const QStringList texts = [&] {
        QStringList out;
        for (const report::DisplayText &t : form.Grafico1->drawing().texts)
            out << t.text;
        return out;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("Valor por Família")));
    EXPECT_TRUE(texts.contains(QStringLiteral("FAMÍLIA 4")));

    // It follows the window's size, its labels inside it.
    form.resize(900, 500);
    QTest::qWait(20);
    // The scale read before the resize is used again, so the pixels per millimetre must not change
    // with the panel's size.
    const QRectF panelMm(QPointF(0, 0), QSizeF(form.Grafico1->size()) / scale);
    for (const report::DisplayText &t : form.Grafico1->drawing().texts)
        EXPECT_TRUE(panelMm.contains(t.rectMm)) << t.text.toStdString();

    form.B_Grafico->click();
    EXPECT_FALSE(form.Grafico1->isVisible());
}

// Printing with "Incluir gráfico" checked adds the page of charts after the last page, and only then.
TEST(ChartPrinting, ThePageOfChartsFollowsTheLastPageWhenAsked)
{
    report::BandReport report = valuedFamilies();
    ASSERT_TRUE(report.generate());
    const int pages = report.pageCount();
    QTemporaryDir dir;
    struct Case
    {
        bool include;
        int from, to; // 0: every page
        int expected;
    };
    // The charts follow when the range reaches the last page: printing just the last page gives
    // that page plus the charts, 2 in all, while 1 to 2 gives its own two pages alone. That case
    // needs a report of more than two pages to show the difference.
    for (const Case &c : {Case{true, 0, 0, pages + 1}, Case{false, 0, 0, pages}, Case{true, 1, 2, 2},
                          Case{true, pages, pages, 2}}) {
        const QString file = dir.filePath(QStringLiteral("r%1-%2-%3.pdf").arg(c.include).arg(c.from).arg(c.to));
        preview::ReportPrinter printer;
        // A minute's delay keeps the progress display out of these short runs.
        printer.setProgressDelayMs(60000);
        printer.setChartOffered(true);
        printer.setDialogStep([&](QPrinter &p, const preview::PrintOffer &offer, QWidget *) {
            EXPECT_NE(offer.includeChart, nullptr);
            EXPECT_EQ(offer.pageCount, pages) << "the dialog offers the report's pages";
            *offer.includeChart = c.include;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            if (c.from > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(c.from, c.to);
            }
            return true;
        });
        ASSERT_TRUE(printer.print(report));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // The line break after the number keeps an expected 2 from matching 20.
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.expected))))
            << c.include << " " << c.from << " " << out.toStdString();
    }
}

// The export dialog offers "Incluir gráfico" only when asked, and hands the answer back.
TEST(ChartExportChoice, TheSaveDialogCarriesTheCheckBoxAndItsAnswer)
{
    QTemporaryDir dir;
    for (const bool offered : {true, false}) {
        bool include = false;
        bool seen = false;
        // Queued before the call because showExportDialog() blocks until the dialog closes; the
        // timer fires inside the dialog's own event loop and finds it as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("ckIncluirGrafico"));
            seen = check != nullptr;
            if (check) {
                EXPECT_EQ(check->text(), QStringLiteral("Incluir gráfico"));
                EXPECT_FALSE(check->isChecked());
                check->setChecked(true);
            }
            dialog->selectFile(dir.filePath(QStringLiteral("r.pdf")));
            // accept() is virtual, so the file dialog's own version still runs through the base
            // pointer.
            static_cast<QDialog *>(dialog)->accept(); // public there
        });
        QString filter = QStringLiteral("Documento PDF (*.pdf)");
        // A null pointer means the check box is not offered; include then keeps its false.
        const QString file = preview::showExportDialog({filter}, &filter, dir.filePath(QStringLiteral("r")), nullptr,
                                                       offered ? &include : nullptr);
        EXPECT_FALSE(file.isEmpty());
        EXPECT_EQ(seen, offered);
        EXPECT_EQ(include, offered);
    }
}
