#pragma once

#include <QList>
#include <QString>

namespace report {

// Output files written under a temporary name beside their final one and given the final name only
// when every one of them is complete: a run that fails or is cancelled halfway leaves no partial
// file, and an earlier file of the same name stays as it was.
class PendingFiles
{
public:
    PendingFiles() = default;
    ~PendingFiles(); // removes what was not committed
    PendingFiles(const PendingFiles &) = delete;
    PendingFiles &operator=(const PendingFiles &) = delete;

    // The name to write `finalName` under for now; empty for an empty name.
    QString add(const QString &finalName);
    // Renames every file to its final name. Throws std::runtime_error, naming the file, when one
    // cannot be renamed (the others already renamed stay).
    void commit();
    // A writer's message about a temporary file, naming the final file instead.
    QString withFinalNames(QString message) const;

private:
    struct File
    {
        QString temporary;
        QString final;
    };
    QList<File> m_files;
};

} // namespace report
