#include "PendingFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace report {

PendingFiles::~PendingFiles()
{
    for (const File &f : std::as_const(m_files))
        QFile::remove(f.temporary);
}

QString PendingFiles::add(const QString &finalName)
{
    if (finalName.isEmpty())
        return {};
    // Beside the final file, so that the rename never crosses file systems.
    const QString temporary =
        QStringLiteral("%1.%2.parcial").arg(finalName).arg(QCoreApplication::applicationPid());
    m_files.append({temporary, finalName});
    return temporary;
}

void PendingFiles::commit()
{
    while (!m_files.isEmpty()) {
        const File f = m_files.first();
        // rename() replaces an existing file in one step, where QFile::rename refuses to.
        if (std::rename(QFile::encodeName(f.temporary).constData(), QFile::encodeName(f.final).constData()) != 0)
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1.").arg(f.final).toStdString());
        m_files.removeFirst();
    }
}


QString PendingFiles::withFinalNames(QString message) const
{
    for (const File &f : m_files)
        message.replace(f.temporary, f.final);
    return message;
}

} // namespace report
