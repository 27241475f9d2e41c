// The library's entry points: the load and unload steps and the exported functions.

#include "LibraryMain.h"
#include "PluginExports.h"

#include "ExportGuard.h"

#include "report/screen/BatchCancel.h"

#define TALVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

__attribute__((constructor)) void loadStep()
{
    if (ExportGuard::runStep([] { LibraryMain::load(); }) != plugin::Ok)
        ExportGuard::keepAsLoadFailure();
}

__attribute__((destructor)) void unloadStep()
{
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

// Outside the export guard on purpose: a signal handler calls it, so it does nothing but set a flag.
TALVO_EXPORT int LibCancela()
{
    report::BatchCancel::request();
    return plugin::Ok;
}
