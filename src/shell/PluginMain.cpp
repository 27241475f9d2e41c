// The library's entry points: the load and unload steps and the exported functions.

#include "LibraryMain.h"
#include "PluginExports.h"

#include "ExportGuard.h"
#include "HostHandleCheck.h"

#include "report/screen/BatchCancel.h"

#include <QString>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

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
    ExportGuard::keepLoadingThread();
    if (ExportGuard::runStep([] { LibraryMain::load(); }) != plugin::Ok)
        ExportGuard::keepAsLoadFailure();
}

__attribute__((destructor)) void unloadStep()
{
    if (g_processExiting)
        return;
    ExportGuard::runStep([] { LibraryMain::unload(); });
}

// Texts and paths arrive as UTF-8. Bytes that are not would be read with replacement characters,
// and a file written under a name the host never gave: refused instead.
QString utf8Argument(const char *text, const char *what)
{
    if (!text)
        return {};
    const QByteArray bytes(text);
    QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() != bytes)
        throw std::runtime_error(std::string(what) + " não é um texto UTF-8 válido; a biblioteca recebe "
                                                     "textos e caminhos de arquivo em UTF-8.");
    return decoded;
}

} // namespace

TALVO_EXPORT int DBSync(std::uintptr_t, std::uintptr_t connectionHandle, std::uintptr_t)
{
    return ExportGuard::runExport([&] {
        auto *handle = reinterpret_cast<sqlite3 *>(connectionHandle);
        HostHandleCheck::requireSqlite(handle);
        LibraryMain::dbSync(handle);
    });
}

TALVO_EXPORT int DBSyncPg(std::uintptr_t, std::uintptr_t connectionHandle, std::uintptr_t)
{
    return ExportGuard::runExport([&] {
        auto *handle = reinterpret_cast<pg_conn *>(connectionHandle);
        HostHandleCheck::requirePostgres(handle);
        LibraryMain::dbSync(handle);
    });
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
        // One after the other, so that the first text at fault is the one named.
        const QString filters = utf8Argument(filtros, "O texto dos filtros");
        const QString pdf = utf8Argument(pdfFile, "O nome do arquivo PDF");
        const QString csv = utf8Argument(csvFile, "O nome do arquivo CSV");
        const QString xlsx = utf8Argument(xlsxFile, "O nome da planilha");
        refusal = LibraryMain::exRConsumoObjetoCustoArquivo(filters, pdf, csv, xlsx);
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
    return ExportGuard::lastErrorOfThisThread();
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
