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
//
// The library's life in a host: `load` (run by dlopen, opening no window) makes the application
// object, the four lookup dialogs (hidden, reused by every call), the error dialog F_Erro and the
// data module with Database1 (alias "Data_Base"). `dbSync` makes F_Erro's Translate the
// application-wide handler, adopts the host's handle and takes the session's marked parameter rows.
// A modal screen lives for its call, a modeless one until unload. `libExit` uninstalls the handler
// and releases the lookup dialogs, then the error dialog, then the data module (dropping, never
// closing, the host's connection); `unload` (dlclose) destroys what the application object still
// owns.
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
