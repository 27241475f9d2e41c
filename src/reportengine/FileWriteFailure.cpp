/*
 * Turns a failed write into one sentence for the user: an error number that already names a
 * file-system cause is used as it is, and other numbers give way to what probing the target's
 * folder reveals.
 */
#include "FileWriteFailure.h"

#include "dataaccess/FailureText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace report {

namespace {

// The cause the folder shows, 0 when it shows none.
int causeAtFolder(const QString &fileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    struct statvfs device = {};
    if (::statvfs(folder.constData(), &device) != 0)
        return errno;
    if (device.f_flag & ST_RDONLY)
        return EROFS;
    // f_bavail leaves out blocks reserved for root, so the device counts as full once ordinary
    // users can write no more.
    if (device.f_bavail == 0)
        return ENOSPC;
    if (::access(folder.constData(), W_OK) != 0)
        return errno;
    return 0;
}

bool known(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: case EDQUOT: case EROFS: case EACCES: case EPERM: case ENOENT: case ENOTDIR: case EISDIR:
    case ENAMETOOLONG: case EIO:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fileWriteFailure(const QString &fileName, int errorNumber)
{
    int cause = known(errorNumber) ? errorNumber : causeAtFolder(fileName);
    // The folder showed nothing either: keep the unlisted number, or EIO when there was none.
    if (cause == 0)
        cause = errorNumber != 0 ? errorNumber : EIO;
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
        .arg(QDir::toNativeSeparators(fileName), db::FailureText::forFile(cause));
}

} // namespace report
