#pragma once

#include <QString>

#include <functional>

namespace preview {

// The one rule for the file a report is offered as, alike when printing to a PDF file and in the
// preview's export: the report's document name (its name and period) with the kind's suffix, in
// the folder last used for an export, else the documents folder, else the home folder.
class ExportFileName
{
public:
    struct Folders
    {
        QString lastUsed; // empty: none remembered
        QString documents;
        QString home;
    };

    // `exists` says whether a folder is there; a folder that is gone is passed over.
    static QString suggested(const QString &documentName, const QString &suffix, const Folders &folders,
                             const std::function<bool(const QString &)> &exists);
    // The document name as one file name: path separators and the characters file systems refuse
    // become '-'; nothing left gives "Relatorio".
    static QString baseName(const QString &documentName);

    // The current user's folders: the one remembered (in the user's settings), documents, home.
    static Folders userFolders();
    // The same rule over the user's folders as they stand on disk.
    static QString suggestedForUser(const QString &documentName, const QString &suffix);
    // Remembers the folder of `filePath` for the user's next export.
    static void remember(const QString &filePath);
};

} // namespace preview
