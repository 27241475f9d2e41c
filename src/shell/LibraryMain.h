#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>

struct sqlite3;
class LibraryApplication;
class TDataModule_Library;

// Library-wide instances, created at load and owned by the library's application object.
extern TDataModule_Library *DataModule_Library;
extern QPointer<QWidget> F_RConsumoObjetoCusto;

// The steps behind the exports. They throw on failure; the exports turn that into a status.
namespace LibraryMain {
void load();
void unload();
void dbSync(sqlite3 *hostConnection);
void exFRConsumoObjetoCusto(std::uintptr_t modal);
void libExit();
LibraryApplication *application();
} // namespace LibraryMain
