/*
 * Lays out a small one-field report and follows its pages into a PDF, which is then read back for
 * page count, paper and text. One test goes through the preview form and its buttons, the other
 * prints directly after the rows were replaced. A dialog step put in place of the print dialog
 * names the file, so printing runs unattended.
 */
#include "PdfInfo.h"
#include "framework/LibraryApplication.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/ReportPrinter.h"
#include "framework/preview/U_Preview.h"
#include "reportengine/BandReport.h"
#include "reportengine/VectorRowSource.h"
#include "support/TempDir.h"

#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The preview over the band engine itself: pages shown while the report is laid out, and printed.
namespace {

// The field gets its value by name, so field.name and the row source's column have to be the same
// text. Rows are numbered from 1, so n rows end with "MATERIAL n", which the tests look for in the
// PDF.
report::BandReport listOfRows(int rows)
{
    using report::LayoutItem;
    report::Layout layout;
    layout.name = QStringLiteral("ppReport_Teste");
    layout.pageHeader.height = 12;
    LayoutItem title;
    title.kind = LayoutItem::Kind::Text;
    title.name = title.text = QStringLiteral("Consumo por Objeto de Custo");
    title.box = QRectF(0, 2, 150, 6);
    title.font.pointSize = 12;
    layout.pageHeader.items.push_back(title);
    layout.detail.height = 5;
    LayoutItem field;
    field.kind = LayoutItem::Kind::Field;
    field.name = QStringLiteral("DESC_MATERIAL");
    field.box = QRectF(0, 0, 150, 5);
    layout.detail.items.push_back(field);

    auto source = std::make_shared<report::VectorRowSource>(QStringList{QStringLiteral("DESC_MATERIAL")});
    for (int i = 1; i <= rows; ++i)
        source->addRow({db::Variant::fromString(QStringLiteral("MATERIAL %1").arg(i))});
    report::BandReport report(layout);
    report.setRowSource(source);
    return report;
}

} // namespace

TEST(BandReportPreview, ShowsAndPrintsTheEnginePages)
{
    // Turns a failure caught by the application into a test failure. The handler is shared by the
    // whole application, so it is cleared at the end.
    LibraryApplication::setOnException([](const std::exception_ptr &f) {
        ADD_FAILURE() << LibraryApplication::failureText(f).toStdString();
    });
    report::BandReport report = listOfRows(300); // about 6 pages of 55 rows
    TF_Preview form;
    form.setReport(report);
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.Executed());
    const int pages = form.ppViewer1->pageCount();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, report.pageCount());
    form.SpeedButton6->click();
    // repaint() draws at once instead of waiting for the event loop, so the last page is painted
    // before the check.
    form.ppViewer1->viewport()->repaint();
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), pages);

    TempDir temp;
    const QString pdf = temp.file(QStringLiteral("engine.pdf"));
    form.ppViewer1->printer().setSuggestedFileName(pdf);
    // Returning true stands for an accepted dialog; the .pdf file name makes QPrinter write a PDF.
    form.ppViewer1->printer().setDialogStep([](QPrinter &p, const preview::PrintOffer &offer, QWidget *) {
        p.setOutputFileName(offer.suggestedFile);
        return true;
    });
    form.B_Imprime->click();
    const PdfInfo info = PdfInfo::of(pdf);
    EXPECT_EQ(info.pages, pages);
    EXPECT_TRUE(info.pageSize.contains(QStringLiteral("(A4)")));
    const QString text = PdfInfo::textOf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Consumo por Objeto de Custo")));
    // The last row's text shows that the final page was written with its content, not just
    // counted.
    EXPECT_TRUE(text.contains(QStringLiteral("MATERIAL 300")));
    LibraryApplication::setOnException({});
}

TEST(BandReportPreview, PrintingAfterNewRowsPrintsTheNewRowsNotTheEarlierPages)
{
    // A layout previewed in one run and printed straight away in the next.
    report::BandReport report = listOfRows(3);
    ASSERT_TRUE(report.generate());
    auto next = std::make_shared<report::VectorRowSource>(QStringList{QStringLiteral("DESC_MATERIAL")});
    next->addRow({db::Variant::fromString(QStringLiteral("PARAFUSO SEXTAVADO"))});
    // A new source discards the generated pages; print() then has to lay the report out again, as
    // generate() is not called a second time here.
    report.setRowSource(next);
    EXPECT_FALSE(report.isGenerated());

    TempDir temp;
    const QString pdf = temp.file(QStringLiteral("next.pdf"));
    preview::ReportPrinter printer;
    printer.setSuggestedFileName(pdf);
    printer.setDialogStep([](QPrinter &p, const preview::PrintOffer &offer, QWidget *) {
        p.setOutputFileName(offer.suggestedFile);
        return true;
    });
    ASSERT_TRUE(printer.print(report));
    const QString text = PdfInfo::textOf(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("PARAFUSO SEXTAVADO")));
    EXPECT_FALSE(text.contains(QStringLiteral("MATERIAL 3")));
}
