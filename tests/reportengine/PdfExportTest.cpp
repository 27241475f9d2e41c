/*
 * Exports a report of 150 rows to PDF in a temporary folder and checks the outcome from outside
 * the exporter. The fixture gives one layout its rows, and the tests hand that layout's report
 * straight to the exporter without generating it first. A finished file is read back with the
 * command-line programs pdfinfo, pdftotext and pdffonts, so these must be installed. The cancel
 * and failure tests look instead at the folder and at the error text.
 */
#include "ReportRows.h"
#include "support/TempDir.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/PdfExporter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Returns standard output only, decoded as UTF-8. A program that cannot start or runs past 30
// seconds fails the test but does not end it, so the caller's checks still run on whatever output
// there is.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PdfExportTest : public ::testing::Test
{
protected:
    PdfExportTest()
    {
        LayoutServices services;
        services.usuario = [] { return QStringLiteral("MARIA"); };
        layouts = std::make_unique<ReportLayoutSet>(services);
        QVector<ReportRow> rows(150);
        for (int i = 0; i < rows.size(); ++i) {
            // Integer division gives the captions OBJETO 0 to OBJETO 3, over 40, 40, 40 and 30
            // rows.
            rows[i].descObjetoCusto = QStringLiteral("OBJETO %1").arg(i / 40);
            rows[i].material = 100 + i; // a line each
        }
        layout().setRowSource(reportRows(rows));
    }
    ReportLayout &layout() { return layouts->layout("ppReport_FOM"); }

    TempDir temp;
    std::unique_ptr<ReportLayoutSet> layouts;
};

TEST_F(PdfExportTest, WritesOneA4PagePerReportPageWithTheTextKeptAsText)
{
    const QString file = temp.file("relatorio.pdf");
    QList<int> progress;
    QString error;
    ASSERT_TRUE(PdfExporter::exportToFile(layout().report(), file,
                                          [&](int page) {
                                              progress.append(page);
                                              return true;
                                          },
                                          &error))
        << error.toStdString();
    const int pages = layout().report().pageCount();
    ASSERT_GE(pages, 3);
    EXPECT_EQ(progress.last(), pages);

    const QString info = run("pdfinfo", {file});
    // The line end after the number keeps a count of 3 from matching "Pages: 30".
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    // A4 is about 595.28 x 841.89 points, so the pattern accepts either neighbouring whole number
    // and leaves the decimals open.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[45]\\S* x 84[12]\\S* pts \\(A4\\)"))) << info.toStdString();

    const QString text = run("pdftotext", {"-layout", file, "-"});
    // pdftotext ends each page with a form feed, the last one too; skipping empty parts drops the
    // piece after it, which would count as one page too many.
    const QStringList pageTexts = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    for (const QString &page : pageTexts) {
        EXPECT_TRUE(page.contains("Consumo por Objeto de Custo"));
        EXPECT_TRUE(page.contains("SUP051"));
        EXPECT_TRUE(page.contains("Objetos de Custo:"));
        EXPECT_TRUE(page.contains("Usuário: MARIA"));
    }
    EXPECT_TRUE(pageTexts.last().contains(QRegularExpression(QStringLiteral("Página:\\s+%1").arg(pages))));
    EXPECT_TRUE(text.contains("PARAFUSO SEXTAVADO"));

    // Each font is embedded once for the whole document, not once per page.
    const QStringList fonts = run("pdffonts", {file}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    QStringList names;
    for (const QString &line : fonts)
        names.append(line.section(u' ', 0, 0));
    // The set folds equal names, so the sizes differ as soon as one name is listed twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(u',').toStdString();
}

TEST_F(PdfExportTest, CancelledExportLeavesNoFileAndKeepsAnOldOne)
{
    const QString file = temp.file("relatorio.pdf");
    // Page 1 is accepted and page 2 refused, so the export stops after work has begun.
    EXPECT_FALSE(PdfExporter::exportToFile(layout().report(), file, [](int page) { return page < 2; }));
    EXPECT_FALSE(QFile::exists(file));

    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    EXPECT_FALSE(PdfExporter::exportToFile(layout().report(), file, [](int page) { return page < 2; }));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{"relatorio.pdf"}); // no temporary left
}

TEST_F(PdfExportTest, UnwritableTargetFailsWithAMessage)
{
    QString error;
    EXPECT_FALSE(PdfExporter::exportToFile(layout().report(), temp.file("no/such/folder/r.pdf"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
