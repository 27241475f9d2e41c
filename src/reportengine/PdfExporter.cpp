#include "PdfExporter.h"

#include "FileWriteFailure.h"

#include <cerrno>

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

namespace {

bool failWith(QString *errorMessage, const QString &message)
{
    if (errorMessage)
        *errorMessage = message;
    return false;
}

} // namespace

bool PdfExporter::exportToFile(PageSource &source, const QString &fileName, const PageProgress &progress,
                               QString *errorMessage)
{
    // A report whose user stopped its generation is written as far as it got.
    if (!source.isGenerated() && !source.isStopped() && !source.generate(progress))
        return failWith(errorMessage, QStringLiteral("Geração do relatório cancelada."));

    // QSaveFile writes beside the target and renames only on commit.
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failWith(errorMessage, fileWriteFailure(fileName, errno));

    QPdfWriter writer(&file);
    writer.setCreator(QCoreApplication::applicationName());
    // The title a PDF reader shows: the report's name and period, as on a printed PDF.
    writer.setTitle(source.documentName());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(source.pageSizeMm(0), QPageSize::Millimeter));

    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        return failWith(errorMessage, QStringLiteral("Não foi possível iniciar o arquivo PDF %1.").arg(fileName));
    }
    const int pages = source.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(source.pageSizeMm(i), QPageSize::Millimeter));
            writer.newPage();
        }
        source.paintPage(i, painter, QRectF(0, 0, writer.width(), writer.height()));
        if (progress && !progress(i + 1)) {
            painter.end();
            file.cancelWriting();
            return failWith(errorMessage, QStringLiteral("Exportação cancelada."));
        }
    }
    painter.end();
    errno = 0;
    if (!file.commit())
        return failWith(errorMessage, fileWriteFailure(fileName, errno));
    return true;
}

} // namespace report
