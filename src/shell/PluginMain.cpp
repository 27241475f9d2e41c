// The library's entry points: the load and unload steps and the exported functions.

#include "LibraryMain.h"
#include "PluginExports.h"

#include "ExportGuard.h"

#include "report/screen/BatchCancel.h"

#include <atomic>
#include <cstdlib>

#define TALVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A host may end its process without closing the library (with LibExit or without): the exit
// handlers have then destroyed Qt's own globals before the loader runs the unload step, and
// deleting windows at that point would crash the host on its way out. A handler the library
// registers runs before the unload step only then (on dlclose, after it), so it marks the exit and
// the unload step leaves the windows to the ending process.
std::atomic<bool> g_processExiting = false;

void markProcessExit()
{
    g_processExiting = true;
}

__attribute__((constructor)) void loadStep()
{
    std::atexit(markProcessExit);
    if (ExportGuard::runStep([] { LibraryMain::load(); }) != plugin::Ok)
        ExportGuard::keepAsLoadFailure();
}

__attribute__((destructor)) void unloadStep()
{
    if (g_processExiting)
        return;
    ExportGuard::runStep([] { LibraryMain::unload(); });
}

} // namespace

TALVO_EXPORT int DBSync(std::uintptr_t, std::uintptr_t connectionHandle, std::uintptr_t)
{
    return ExportGuard::runExport([&] { LibraryMain::dbSync(reinterpret_cast<sqlite3 *>(connectionHandle)); });
}

TALVO_EXPORT int DBSyncPg(std::uintptr_t, std::uintptr_t connectionHandle, std::uintptr_t)
{
    return ExportGuard::runExport([&] { LibraryMain::dbSync(reinterpret_cast<pg_conn *>(connectionHandle)); });
}

TALVO_EXPORT int Ex_F_RConsumoObjetoCusto(std::uintptr_t, std::uintptr_t modal)
{
    return ExportGuard::runExport([&] { LibraryMain::exFRConsumoObjetoCusto(modal); });
}

TALVO_EXPORT int Ex_RConsumoObjetoCustoArquivos(const char *filtros, const char *pdfFile, const char *csvFile,
                                                const char *xlsxFile)
{
    QString refusal;
    const int status = ExportGuard::runExport([&] {
        refusal = LibraryMain::exRConsumoObjetoCustoArquivo(QString::fromUtf8(filtros ? filtros : ""),
                                                             QString::fromUtf8(pdfFile ? pdfFile : ""),
                                                             QString::fromUtf8(csvFile ? csvFile : ""),
                                                             QString::fromUtf8(xlsxFile ? xlsxFile : ""));
    });
    if (status != plugin::Ok || refusal.isEmpty())
        return status;
    ExportGuard::keepError(refusal.toUtf8().constData());
    return plugin::Refused;
}

TALVO_EXPORT int Ex_RConsumoObjetoCustoArquivo(const char *filtros, const char *pdfFile, const char *csvFile)
{
    return Ex_RConsumoObjetoCustoArquivos(filtros, pdfFile, csvFile, nullptr);
}

TALVO_EXPORT int LibExit()
{
    return ExportGuard::runExport([] { LibraryMain::libExit(); });
}

TALVO_EXPORT const char *LibUltimoErro()
{
    return ExportGuard::lastError();
}

// The version the build was given; a constant, so it needs no guard and works after a failed load.
TALVO_EXPORT const char *LibVersao()
{
    return TALVO_VERSION;
}

// Outside the export guard on purpose: a signal handler calls it, so it does nothing but set a flag.
TALVO_EXPORT int LibCancela()
{
    report::BatchCancel::request();
    return plugin::Ok;
}
