#pragma once

#include <QObject>
#include <QPointer>

#include <QString>

#include <cstdint>

#include "dataaccess/Connection.h"

class LibraryApplication;
class TDataModule_Library;

// Library-wide instances, created at load and owned by the library's application object.
extern TDataModule_Library *DataModule_Library;
extern QPointer<QWidget> F_RConsumoObjetoCusto;

// The steps behind the exports. They throw on failure; the exports turn that into a status.
namespace LibraryMain {
void load();
void unload();
void dbSync(db::Connection hostConnection); // a sqlite3* or a PGconn*, never closed
void exFRConsumoObjetoCusto(std::uintptr_t modal);
// The report written to files without showing the screen. Returns the validation message when the
// run refused the filters (empty when the files were written); throws on any other failure.
QString exRConsumoObjetoCustoArquivo(const QString &filtros, const QString &pdfFile, const QString &csvFile,
                                     const QString &xlsxFile = {});
void libExit();
LibraryApplication *application();
} // namespace LibraryMain
