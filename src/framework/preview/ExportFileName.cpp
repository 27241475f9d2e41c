/*
 * Works out the path an export is offered under and remembers the folder chosen. suggested() holds
 * the rule and touches neither disk nor settings itself, since the folders and the existence test
 * are passed in; suggestedForUser() feeds it the real ones. What remember() stores is what
 * userFolders() later gives as the last folder used.
 */
#include "ExportFileName.h"

#include "framework/LibrarySettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace preview {

namespace {

const QString LastFolderKey = QStringLiteral("exportacao/ultimaPasta");

} // namespace

QString ExportFileName::baseName(const QString &documentName)
{
    QString name = documentName;
    // One character for one: "Custos 01/2024" becomes "Custos 01-2024", and a name of a single "/"
    // becomes "-", not the default name.
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'-';
    name = name.trimmed();
    // A name of dots alone would name the folder itself or its parent.
    if (name.isEmpty() || name.count(u'.') == name.size())
        return QStringLiteral("Relatorio");
    return name;
}

QString ExportFileName::suggested(const QString &documentName, const QString &suffix, const Folders &folders,
                                  const std::function<bool(const QString &)> &exists)
{
    QString folder = folders.home;
    // The first of these that exists wins; home is the fallback and is not tested.
    for (const QString &candidate : {folders.lastUsed, folders.documents})
        if (!candidate.isEmpty() && exists(candidate)) {
            folder = candidate;
            break;
        }
    // The suffix comes without its dot: "pdf" gives "Relatorio.pdf".
    const QString file = baseName(documentName) + (suffix.isEmpty() ? QString() : u'.' + suffix);
    return QDir(folder).filePath(file);
}

ExportFileName::Folders ExportFileName::userFolders()
{
    const std::unique_ptr<QSettings> settings = librarySettings();
    return {settings->value(LastFolderKey).toString(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()};
}

QString ExportFileName::suggestedForUser(const QString &documentName, const QString &suffix)
{
    return suggested(documentName, suffix, userFolders(), [](const QString &folder) { return QDir(folder).exists(); });
}

void ExportFileName::remember(const QString &filePath)
{
    librarySettings()->setValue(LastFolderKey, QFileInfo(filePath).absolutePath());
}

} // namespace preview
