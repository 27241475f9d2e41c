/*
 * Checks printing from the dialog to the finished PDF: which pages are chosen, which file is
 * offered, and what remains after a cancel or a failure. The dialog is replaced by a step that
 * notes what it was offered and answers from fields the test sets before calling print. Output
 * goes to files in temporary folders, where PdfInfo counts the pages and reads the text. The
 * printer generates the source itself when that has not been done yet.
 */
#include "FakePageSource.h"
#include "PdfInfo.h"
#include "support/TempDir.h"
#include "framework/preview/ExportFileName.h"
#include "framework/preview/ReportPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <gtest/gtest.h>

using preview::PrintOffer;
using preview::ReportPrinter;

namespace {

// Stands in for the user at the print dialog: keeps the suggested PDF file or picks a range.
struct PrintDialogChoice
{
    QPrinter::PrintRange range = QPrinter::AllPages;
    int from = 0;
    int to = 0;
    bool accept = true;
    // This and the two fields below are filled in by the step during print, so they mean something
    // only after the dialog has been reached.
    PrintOffer offered;
    QString suggestedFile;
    QPrinter::OutputFormat suggestedFormat = QPrinter::NativeFormat;

    // The returned function keeps this object's address, so the object must stay in place as long
    // as the printer may call it. It reads the fields at each call, so a test can change them
    // between prints without installing the step again.
    preview::PrintDialogStep step()
    {
        return [this](QPrinter &printer, const PrintOffer &offer, QWidget *) {
            offered = offer;
            // Name and format are read before the file name is set below, because setting a name
            // ending in .pdf also changes the output format.
            suggestedFile = printer.outputFileName();
            suggestedFormat = printer.outputFormat();
            printer.setOutputFileName(offer.suggestedFile); // a test never reaches a real printer
            printer.setPrintRange(range);
            printer.setFromTo(from, to);
            return accept;
        };
    }
};

// The user is declared before the printer, so it outlives the printer that holds its step.
struct ReportPrinterFixture : ::testing::Test
{
    TempDir temp;
    FakePageSource source{6};
    PrintDialogChoice user;
    ReportPrinter printer;
    QString pdf;

    void SetUp() override
    {
        pdf = temp.file(QStringLiteral("relatorio.pdf"));
        printer.setSuggestedFileName(pdf);
        printer.setDialogStep(user.step());
    }
};

} // namespace

TEST_F(ReportPrinterFixture, PrintsEveryPageToTheSuggestedPdfGeneratingFirst)
{
    ASSERT_TRUE(printer.print(source, nullptr, 2));
    EXPECT_EQ(source.generateCalls, 1);
    // The outcome depends on the machine running the test, so both branches are valid: with a
    // default printer the dialog opens on it, and without one on the PDF file.
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        EXPECT_EQ(user.suggestedFormat, QPrinter::PdfFormat) << "no printer: the dialog opens on the file";
        EXPECT_EQ(user.suggestedFile, pdf);
    } else {
        EXPECT_EQ(user.suggestedFormat, QPrinter::NativeFormat) << "the default printer comes first";
    }
    EXPECT_EQ(user.offered.suggestedFile, pdf);
    EXPECT_EQ(user.offered.pageCount, 6);
    EXPECT_EQ(user.offered.currentPage, 2);
    const PdfInfo info = PdfInfo::of(pdf);
    EXPECT_EQ(info.pages, 6);
    EXPECT_TRUE(info.pageSize.contains(QStringLiteral("(A4)"))) << info.pageSize.toStdString();
    // The pages' texts stay text, in page order.
    const QString text = PdfInfo::textOf(pdf);
    EXPECT_LT(text.indexOf(QStringLiteral("Página 1")), text.indexOf(QStringLiteral("Página 6")));
    // A missing text gives -1, which would also pass the comparison above, so the first page's
    // text must be shown to exist.
    EXPECT_GE(text.indexOf(QStringLiteral("Página 1")), 0);
}

TEST_F(ReportPrinterFixture, PrintsTheChosenPages)
{
    struct Case { QPrinter::PrintRange range; int from, to, pages; };
    // With six pages, 2 to 4 gives three, 5 to 99 is cut to 5 and 6, and the current page gives
    // one. Each round overwrites the same file.
    for (const Case &c : {Case{QPrinter::PageRange, 2, 4, 3}, Case{QPrinter::PageRange, 5, 99, 2},
                          Case{QPrinter::CurrentPage, 0, 0, 1}}) {
        user.range = c.range;
        user.from = c.from;
        user.to = c.to;
        ASSERT_TRUE(printer.print(source, nullptr, 3));
        EXPECT_EQ(PdfInfo::of(pdf).pages, c.pages) << c.from << "-" << c.to;
    }
    // Three prints share one generation; the later ones reuse the pages.
    EXPECT_EQ(source.generateCalls, 1);
}

// The file offered is named after the report, in the documents folder when it exists and in the
// home folder otherwise, so that printing to it cannot fail on a missing folder.
TEST(ReportPrinterFile, NamedAfterTheReportInAFolderThatExists)
{
    TempDir home;
    const QByteArray savedHome = qgetenv("HOME");
    // Points the home folder at a temporary one, so that the documents folder is looked up there
    // and not in the real user's home.
    qputenv("HOME", QFile::encodeName(home.path()));
    preview::ExportFileName::remember(home.file(QStringLiteral("sumiu/x.pdf"))); // no folder to go back to
    FakePageSource source(2);
    ReportPrinter printer;
    QString offered;
    printer.setDialogStep([&](QPrinter &p, const PrintOffer &offer, QWidget *) {
        offered = offer.suggestedFile;
        p.setOutputFileName(offer.suggestedFile);
        return true;
    });

    struct Case
    {
        const char *documentName;
        bool documentsFolder;
        QString file;
    };
    // The order matters: the case without a documents folder comes first, because the folder made
    // for the second one stays. An empty name falls back to Relatorio, and the slash in A/B
    // becomes a hyphen, since it would otherwise name a folder.
    const Case cases[] = {
        {"Consumo por Objeto de Custo 01-2026", false, home.file("Consumo por Objeto de Custo 01-2026.pdf")},
        {"Consumo por Objeto de Custo 01-2026", true, home.file("Documents/Consumo por Objeto de Custo 01-2026.pdf")},
        {"", true, home.file("Documents/Relatorio.pdf")},
        {"A/B", true, home.file("Documents/A-B.pdf")},
    };
    for (const Case &c : cases) {
        if (c.documentsFolder)
            QDir(home.path()).mkpath(QStringLiteral("Documents"));
        source.name = QString::fromUtf8(c.documentName);
        EXPECT_EQ(printer.suggestedFileFor(source), c.file) << c.documentName;
        ASSERT_TRUE(printer.print(source)) << c.documentName;
        EXPECT_EQ(offered, c.file);
        EXPECT_EQ(PdfInfo::of(c.file).pages, 2) << c.documentName;
    }
    qputenv("HOME", savedHome);
}

TEST(ReportPrinterPages, RangeOrderAndCopies)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    // The dialog counts pages from 1 and the result from 0, so 2 to 3 becomes 1 and 2.
    EXPECT_EQ(ReportPrinter::chosenPages(printer, 5, 0), (std::vector<int>{1, 2}));
    printer.setPageOrder(QPrinter::LastPageFirst);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    // Collated copies repeat the whole reversed run, 2 1 then 2 1. Uncollated ones, below, repeat
    // each page before going on.
    EXPECT_EQ(ReportPrinter::chosenPages(printer, 5, 0), (std::vector<int>{2, 1, 2, 1}));
    printer.setCollateCopies(false);
    EXPECT_EQ(ReportPrinter::chosenPages(printer, 5, 0), (std::vector<int>{2, 2, 1, 1}));
    printer.setFromTo(7, 9);
    // A range that starts after page 5 gives no pages; it is not moved back to the last one.
    EXPECT_TRUE(ReportPrinter::chosenPages(printer, 5, 0).empty());
}

TEST_F(ReportPrinterFixture, CancellingTheDialogPrintsNothing)
{
    // The step still sets the file name before refusing, so a missing file shows that nothing was
    // started.
    user.accept = false;
    EXPECT_FALSE(printer.print(source));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(source.paintCalls, 0);
}

TEST_F(ReportPrinterFixture, CancellingThePrintingLeavesNoFile)
{
    // Without a delay the progress dialog is already visible when the third page is painted;
    // otherwise so short a run could end before it appeared.
    printer.setProgressDelayMs(0);
    ASSERT_TRUE(source.generate());
    source.onPaint = [](int pageIndex) {
        if (pageIndex != 2)
            return;
        // The test has no handle on the progress dialog, so it looks for it among the
        // application's top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible())
                progress->cancel();
    };
    EXPECT_FALSE(printer.print(source));
    // The page being painted when cancel comes is the last one; indexes 3 to 5 are never reached.
    EXPECT_EQ(source.lastPainted, 2);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportPrinterFixture, AFailingPageLeavesNoFileAndReachesTheCaller)
{
    source.onPaint = [](int pageIndex) {
        if (pageIndex == 1)
            throw std::runtime_error("falha ao desenhar");
    };
    // The exception passes through print unchanged and is not turned into false, which means
    // cancelled. The first page was already drawn by then, yet no partial file may remain.
    EXPECT_THROW(printer.print(source), std::runtime_error);
    EXPECT_FALSE(QFile::exists(pdf));
}
