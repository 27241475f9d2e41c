/*
 * Checks which file is offered for a report: a name made from the document name, in the first
 * usable of three folders. The first test calls suggested() with made-up folders and an exists
 * function, so the disk plays no part. The second runs an export under a temporary home and sees
 * the remembered folder change what printing and exporting offer.
 */
#include "FakePageSource.h"
#include "PdfInfo.h"
#include "support/TempDir.h"

#include "framework/preview/ExportFileName.h"
#include "framework/preview/ReportExport.h"
#include "framework/preview/ReportPrinter.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using preview::ExportFileName;

namespace {

TEST(ExportFileName, NameFromTheReportInTheFolderLastExportedToElseDocumentsElseHome)
{
    const ExportFileName::Folders all{"/u/saida", "/u/Documentos", "/u"};
    struct Case
    {
        const char *why;
        QString documentName;
        QString suffix;
        QSet<QString> existing;
        QString file;
    };
    // existing decides the folder: the first of saida, Documentos and home found in it is taken. A
    // character that file systems refuse becomes one dash, so the six in ?*"<>| give six dashes; a
    // name of blanks or dots alone becomes Relatorio.
    const Case cases[] = {
        {"the folder last exported to", "Consumo por Objeto de Custo 01-2026", "pdf",
         {"/u/saida", "/u/Documentos", "/u"}, "/u/saida/Consumo por Objeto de Custo 01-2026.pdf"},
        {"that folder is gone: documents", "Consumo por Objeto de Custo 01-2026", "xlsx", {"/u/Documentos", "/u"},
         "/u/Documentos/Consumo por Objeto de Custo 01-2026.xlsx"},
        {"no documents folder: home", "Inconsistências Contábeis 01-2026", "pdf", {"/u"},
         "/u/Inconsistências Contábeis 01-2026.pdf"},
        {"no name", "", "pdf", {"/u"}, "/u/Relatorio.pdf"},
        {"blanks only", "   ", "pdf", {"/u"}, "/u/Relatorio.pdf"},
        {"dots only", "..", "pdf", {"/u"}, "/u/Relatorio.pdf"},
        {"separators and characters file systems refuse", "A/B\\C: D?*\"<>|", "csv", {"/u"}, "/u/A-B-C- D------.csv"},
        {"no suffix", "Consumo", "", {"/u"}, "/u/Consumo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const auto exists = [&](const QString &folder) { return c.existing.contains(folder); };
        EXPECT_EQ(ExportFileName::suggested(c.documentName, c.suffix, all, exists), c.file);
    }
    const auto none = [](const QString &) { return false; };
    // Home is the last resort and is used even though the function says it does not exist.
    EXPECT_EQ(ExportFileName::suggested("R", "pdf", {{}, {}, "/u"}, none), "/u/R.pdf") << "nothing remembered";
}

// Printing to a file and exporting offer the same file; an export moves both to its folder, and the
// exported PDF carries the report's name and period as its title, as a printed one does.
TEST(ExportFileName, PrintAndExportOfferOneFileAndTheExportsFolderIsRemembered)
{
    TempDir home;
    const QByteArray savedHome = qgetenv("HOME");
    // The documents folder is found through HOME, so this has to be set before the first lookup;
    // the old value goes back at the end.
    qputenv("HOME", QFile::encodeName(home.path()));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents/saida")));
    ExportFileName::remember(home.file(QStringLiteral("sumiu/antigo.pdf"))); // a folder that is gone

    FakePageSource source(2);
    source.name = QStringLiteral("Consumo por Objeto de Custo 01-2026");
    preview::ReportPrinter printer;
    preview::ReportExport exporter;
    QString offered;
    QString answer = home.file(QStringLiteral("Documents/saida/janeiro.pdf"));
    // answer is captured by reference, so changing it later changes what the next run is told; an
    // empty one means cancel.
    exporter.setFileStep([&](const QStringList &, QString *, const QString &suggested, QWidget *) {
        offered = suggested;
        return answer;
    });

    const QString inDocuments = home.file(QStringLiteral("Documents/Consumo por Objeto de Custo 01-2026.pdf"));
    // The remembered folder is gone, so Documents is offered; the export into saida then moves the
    // suggestion for printer and exporter alike.
    EXPECT_EQ(printer.suggestedFileFor(source), inDocuments);
    EXPECT_EQ(exporter.run(source, nullptr), answer);
    EXPECT_EQ(offered, inDocuments);
    EXPECT_EQ(PdfInfo::of(answer).title, source.name);

    const QString inSaida = home.file(QStringLiteral("Documents/saida/Consumo por Objeto de Custo 01-2026.pdf"));
    EXPECT_EQ(printer.suggestedFileFor(source), inSaida);
    answer.clear(); // cancelled: the folder stays remembered
    EXPECT_TRUE(exporter.run(source, nullptr).isEmpty());
    EXPECT_EQ(offered, inSaida);
    qputenv("HOME", savedHome);
}

} // namespace
