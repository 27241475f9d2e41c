/*
 * Exports a report to an .xlsx workbook. An XlsxSheetWriter receives the report's walk, the chart
 * sheet follows when chart data is given, and the workbook is then closed and renamed to the
 * target name. Closing must come before the rename, because libxlsxwriter assembles the file only
 * at that point. A step that fails returns false with a message, and the QTemporaryFile removes
 * the unfinished part.
 */
#include "XlsxExporter.h"

#include "BandReport.h"
#include "XlsxChartSheet.h"
#include "XlsxSheetWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <utility>

namespace report {

namespace {

bool failWith(QString *errorMessage, const QString &message)
{
    if (errorMessage)
        *errorMessage = message;
    return false;
}

QString cannotWrite(const QString &fileName)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName);
}

} // namespace

bool XlsxExporter::exportToFile(BandReport &report, const QString &fileName, const PageProgress &progress,
                                QString *errorMessage, const ChartData *chart)
{
    // The workbook is built beside the target and renamed over it only when complete.
    const QFileInfo target(fileName);
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!part.open())
        return failWith(errorMessage, cannotWrite(fileName));
    part.close();
    // QTemporaryFile creates its file for the owner alone, and a rename keeps the permissions, so
    // other users could not read the finished workbook without this.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The option holds a bare pointer, so the path needs a named array that outlives the call that
    // opens the workbook.
    QByteArray tempDir = QDir::tempPath().toLocal8Bit();
    options.tmpdir = tempDir.data();
    const QByteArray partPath = QFile::encodeName(part.fileName());
    // Closing also releases the workbook and its temporary files, so it runs whatever happens,
    // also when a step of the report throws.
    struct Workbook
    {
        lxw_workbook *handle;
        ~Workbook()
        {
            if (handle)
                workbook_close(handle);
        }
        // The handle is cleared before closing, so the destructor does not close a freed workbook
        // a second time.
        lxw_error close() { return workbook_close(std::exchange(handle, nullptr)); }
    } workbook{workbook_new_opt(partPath.constData(), &options)};
    if (!workbook.handle)
        return failWith(errorMessage, cannotWrite(fileName));

    XlsxSheetWriter writer(workbook.handle);
    writer.setDocumentTitle(report.documentName());
    const bool walked = report.walk(writer, progress);
    QString sheetError;
    const bool built = walked && writer.finish(&sheetError)
                       && (!chart || XlsxChartSheet::add(workbook.handle, *chart, &sheetError));
    // The workbook is closed before any result is examined; the checks below then report the
    // earliest cause: cancellation, then a sheet error, then the close itself.
    const lxw_error closed = workbook.close();
    if (!walked)
        return failWith(errorMessage, QStringLiteral("Exportação cancelada."));
    if (!built)
        return failWith(errorMessage, sheetError);
    if (closed != LXW_NO_ERROR)
        return failWith(errorMessage, cannotWrite(fileName));
    if (std::rename(partPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failWith(errorMessage, cannotWrite(fileName));
    // The temporary name no longer exists after the rename, so there is nothing left to remove.
    part.setAutoRemove(false);
    return true;
}

} // namespace report
