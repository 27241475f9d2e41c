#include "framework/LibraryApplication.h"
#include "framework/TNumEdit.h"
#include "framework/preview/OutlinePanel.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/SearchBar.h"
#include "framework/preview/ThumbnailModel.h"
#include "framework/preview/ThumbnailStrip.h"
#include "framework/preview/U_Preview.h"
#include "reportengine/BandReport.h"
#include "reportengine/VectorRowSource.h"

#include "FakePageSource.h"
#include "FamiliesLayout.h"
#include "framework/preview/ReportExport.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The preview's navigation aids over the engine's pages: search, outline and thumbnails.
namespace {

report::BandReport families()
{
    report::BandReport report(familiesLayout());
    report.setRowSource(familiesRows());
    return report;
}

struct PreviewAids : ::testing::Test
{
    report::BandReport report = families();
    TF_Preview form;
    QStringList failures;

    void SetUp() override
    {
        LibraryApplication::setOnException(
            [this](const std::exception_ptr &f) { failures << LibraryApplication::failureText(f); });
        form.setReport(report);
        form.resize(1000, 760);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.Executed());
        ASSERT_GE(form.ppViewer1->pageCount(), 10);
    }
    void TearDown() override
    {
        LibraryApplication::setOnException({});
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    }

    // The page showing a material, read from the display list.
    int pageOf(const QString &text) const
    {
        const auto pages = report.displayList().pages;
        for (int p = 0; p < pages.size(); ++p)
            for (const auto &t : pages[p].texts)
                if (t.text == text)
                    return p + 1;
        return 0;
    }
};

} // namespace

TEST_F(PreviewAids, SearchStepsThroughEveryOccurrenceFromAnyControl)
{
    QTest::keyClick(form.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(form.SearchBar1->isVisible());
    EXPECT_TRUE(form.B_Localiza->isChecked());
    EXPECT_TRUE(form.SearchBar1->edit()->hasFocus());
    QTest::keyClicks(form.SearchBar1->edit(), "material 25");
    QTest::keyClick(form.SearchBar1->edit(), Qt::Key_Return);
    EXPECT_EQ(form.L_Status->text(), "Ocorrência 1 de 10"); // 250 to 259
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), pageOf("MATERIAL 250"));
    EXPECT_EQ(form.NumEdit1->Value(), pageOf("MATERIAL 250"));
    const QRect mark = form.ppViewer1->highlightRect();
    EXPECT_FALSE(mark.isEmpty());
    EXPECT_TRUE(form.ppViewer1->viewport()->rect().contains(mark));

    form.NumEdit1->setFocus();
    QTest::keyClick(form.NumEdit1, Qt::Key_F3);
    EXPECT_EQ(form.L_Status->text(), "Ocorrência 2 de 10");
    QTest::keyClick(form.NumEdit1, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(form.NumEdit1, Qt::Key_F3, Qt::ShiftModifier); // before the first: the last
    EXPECT_EQ(form.L_Status->text(), "Ocorrência 10 de 10");
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), pageOf("MATERIAL 259"));

    form.SearchBar1->edit()->setText("inexistente");
    form.SearchBar1->nextButton()->click();
    EXPECT_EQ(form.L_Status->text(), "Nenhuma ocorrência de \"inexistente\"");
    EXPECT_TRUE(form.ppViewer1->highlightRect().isEmpty());

    form.B_Localiza->click();
    EXPECT_FALSE(form.SearchBar1->isVisible());
}

TEST_F(PreviewAids, OutlineAndThumbnailsShowOnDemandAndGoToTheirPage)
{
    EXPECT_FALSE(form.Outline1->isVisible());
    EXPECT_FALSE(form.Thumbnails1->isVisible());

    form.B_Estrutura->click();
    ASSERT_TRUE(form.Outline1->isVisible());
    ASSERT_EQ(form.Outline1->topLevelItemCount(), 4);
    QTreeWidgetItem *third = form.Outline1->topLevelItem(2);
    EXPECT_EQ(third->text(0), "Família: FAMÍLIA 3");
    form.Outline1->scrollToItem(third);
    QTest::mouseClick(form.Outline1->viewport(), Qt::LeftButton, {}, form.Outline1->visualItemRect(third).center());
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), pageOf("MATERIAL 301"));
    // The group's own header is at the top of the view, not the page's top.
    const QRect page = form.ppViewer1->pageRect();
    const int header = page.top() + qRound(report.groupMarks()[2].topMm * page.height() / 297.0);
    // The group's own header is at the top of the view, or as near it as the page lets it come.
    QScrollBar *vertical = form.ppViewer1->verticalScrollBar();
    EXPECT_GE(header, 0);
    EXPECT_TRUE(header < 20 || vertical->value() == vertical->maximum()) << header;
    EXPECT_LT(header, form.ppViewer1->viewport()->height());
    EXPECT_GT(vertical->value(), 0) << "this group starts below the page's top";
    // A name is shown whole: the column is as wide as the widest one.
    EXPECT_GE(form.Outline1->header()->sectionSize(0), form.Outline1->fontMetrics().horizontalAdvance(third->text(0)));

    form.B_Miniaturas->click();
    ASSERT_TRUE(form.Thumbnails1->isVisible());
    QApplication::processEvents();
    form.Thumbnails1->viewport()->repaint();
    const int pages = form.ppViewer1->pageCount();
    const int drawn = form.Thumbnails1->thumbnails()->pagesDrawn();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, pages) << "only the thumbnails in sight are drawn";
    EXPECT_EQ(form.Thumbnails1->currentIndex().row() + 1, form.ppViewer1->absolutePageNo());

    const QModelIndex last = form.Thumbnails1->model()->index(pages - 1, 0);
    form.Thumbnails1->scrollTo(last);
    QTest::mouseClick(form.Thumbnails1->viewport(), Qt::LeftButton, {}, form.Thumbnails1->visualRect(last).center());
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), pages);

    form.B_Estrutura->click();
    form.B_Miniaturas->click();
    EXPECT_FALSE(form.Outline1->isVisible());
    EXPECT_FALSE(form.Thumbnails1->isVisible());
}

// The width the user gives the outline is the width it has in the next preview.
TEST_F(PreviewAids, TheOutlineKeepsTheWidthTheUserGaveIt)
{
    form.B_Estrutura->click();
    auto *panels = form.findChild<QSplitter *>("Panels");
    ASSERT_TRUE(panels);
    QList<int> sizes = panels->sizes();
    sizes[0] = 420;
    panels->setSizes(sizes);
    const int width = form.Outline1->width();
    form.close();

    TF_Preview next;
    next.setReport(report);
    next.resize(1000, 760);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.B_Estrutura->click();
    EXPECT_EQ(next.Outline1->width(), width);
}

// Esc in the search box closes the box, never the preview; a search starts from the page on view.
TEST_F(PreviewAids, EscClosesTheSearchBoxOnlyAndASearchStartsFromThePageOnView)
{
    const int from = pageOf("MATERIAL 150");
    ASSERT_GT(from, pageOf("MATERIAL 100"));
    form.ppViewer1->gotoPage(from);
    QTest::keyClick(form.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(form.SearchBar1->edit(), "material 1");
    QTest::keyClick(form.SearchBar1->edit(), Qt::Key_Return);
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), from) << "not back on the first page with an occurrence";
    EXPECT_TRUE(form.L_Status->text().startsWith("Ocorrência ")) << form.L_Status->text().toStdString();
    EXPECT_FALSE(form.L_Status->text().startsWith("Ocorrência 1 de"));

    QTest::keyClick(form.SearchBar1->edit(), Qt::Key_Escape);
    EXPECT_FALSE(form.SearchBar1->isVisible());
    EXPECT_FALSE(form.B_Localiza->isChecked());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.NumEdit1->hasFocus());
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), from);

    QTest::keyClick(form.NumEdit1, Qt::Key_Escape); // on the window itself Esc still closes it
    EXPECT_FALSE(form.isVisible());
}

namespace {
// A report whose user cancels its generation when its third page is done.
struct StoppedAtThree : report::BandReport
{
    using report::BandReport::BandReport;
    bool generate(const report::PageProgress &progress) override
    {
        return report::BandReport::generate([progress](int page) { return (!progress || progress(page)) && page < 3; });
    }
};
} // namespace

// Cancelling the generation keeps the pages done on view, says where the report stopped, and the
// export says which kinds get only those pages.
TEST(PreviewStopped, PagesGeneratedStayReadableAndTheExportSaysWhatItWrites)
{
    StoppedAtThree report(familiesLayout());
    report.setRowSource(familiesRows());
    TF_Preview form;
    form.setReport(report);
    form.resize(1000, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(form.ppViewer1->pageCount(), 3);
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), 1);
    EXPECT_EQ(form.L_Status->text(), "Página 1 de 3 (geração cancelada: o relatório parou na página 3)");
    form.SpeedButton6->click();
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), 3);
    EXPECT_FALSE(form.ppViewer1->pageRect().isEmpty());

    QStringList offered;
    form.reportExport().setFileStep([&](const QStringList &filters, QString *, const QString &, QWidget *) {
        offered = filters;
        return QString();
    });
    form.setExportFormats({preview::ReportExport::pdfFormat(report),
                           {QStringLiteral("Planilha do Excel (*.xlsx)"), QStringLiteral("xlsx"), QStringLiteral("%1"),
                            [](const QString &, const report::PageProgress &, QString *) { return true; }}});
    form.B_Exporta->click();
    EXPECT_EQ(offered, (QStringList{"Documento PDF - só as 3 páginas geradas (*.pdf)",
                                    "Planilha do Excel - o relatório inteiro (*.xlsx)"}));

    // The status line says the same of the file written.
    QTemporaryDir folder;
    for (const char *suffix : {"pdf", "xlsx"}) {
        const QString file = folder.filePath(QStringLiteral("parcial.%1").arg(QLatin1String(suffix)));
        form.reportExport().setFileStep([&](const QStringList &, QString *, const QString &, QWidget *) { return file; });
        form.B_Exporta->click();
        const QString scope = QLatin1String(suffix) == u"pdf" ? "só as 3 páginas geradas" : "o relatório inteiro";
        EXPECT_EQ(form.L_Status->text(),
                  QStringLiteral("Relatório exportado para %1 (%2)").arg(QDir::toNativeSeparators(file), scope));
    }
}

// The page box takes and shows the report's largest page number whole.
TEST(PreviewPageBox, TakesAndShowsFourDigitPages)
{
    FakePageSource source(2885);
    TF_Preview form;
    form.setReport(source);
    form.resize(1000, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(form.ppViewer1->pageCount(), 2885);
    EXPECT_GE(form.NumEdit1->width(), form.NumEdit1->widthFor("2.885"));
    EXPECT_LE(form.NumEdit1->x() + form.NumEdit1->width(), form.SpeedButton5->x()) << "the buttons move aside";
    form.NumEdit1->setFocus();
    form.NumEdit1->selectAll();
    QTest::keyClicks(form.NumEdit1, "1500");
    QTest::keyClick(form.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(form.ppViewer1->absolutePageNo(), 1500);
    form.SpeedButton6->click();
    form.SpeedButton3->setFocus(); // the page box shows its formatted number without the focus
    EXPECT_EQ(form.NumEdit1->formattedText(), "2.885");
}

// The demo host's screen is 1024x768: the whole strip of buttons fits it, and a group whose
// header sits low on its page still comes to the top of the view when chosen in the outline.
TEST_F(PreviewAids, FitsA1024ScreenAndBringsALowHeaderToTheTop)
{
    EXPECT_LE(form.minimumSizeHint().width(), 1024);
    EXPECT_LE(form.ToolBar1->minimumSizeHint().width(), 1024);

    const qreal lowMm = 270; // near the foot of an A4 page
    form.Outline1GroupChosen(2, lowMm);
    const QRect page = form.ppViewer1->pageRect();
    const int header = page.top() + qRound(lowMm * page.height() / 297.0);
    EXPECT_NEAR(header, 6, 2) << "the header at the top of the view, a little room above it";
    form.ppViewer1->nextPage(); // another page is read from its top, without the extra room
    EXPECT_EQ(form.ppViewer1->verticalScrollBar()->value(), 0);
    EXPECT_LT(form.ppViewer1->verticalScrollBar()->maximum(), page.height());
}
