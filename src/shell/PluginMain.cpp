// The library's entry points: the load and unload steps and the exported functions.

#include "LibraryMain.h"
#include "PluginExports.h"

#include "dataaccess/DatabaseError.h"

#include <cstring>

#define TALVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Plain storage: the load step runs before, and the unload step after, the library's C++ statics.
char g_lastError[4096];

void keepError(const char *message)
{
    std::strncpy(g_lastError, message, sizeof g_lastError - 1);
    g_lastError[sizeof g_lastError - 1] = '\0';
}

// No failure ever crosses the C boundary: it becomes a status, and its message waits for the host.
template<typename Step>
int guarded(Step step)
{
    g_lastError[0] = '\0';
    try {
        step();
        return plugin::Ok;
    } catch (const db::DatabaseError &e) {
        keepError(e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        keepError(e.what());
    } catch (...) {
        keepError("Erro desconhecido.");
    }
    return plugin::Failed;
}

__attribute__((constructor)) void loadStep()
{
    guarded([] { LibraryMain::load(); });
}

__attribute__((destructor)) void unloadStep()
{
    guarded([] { LibraryMain::unload(); });
}

} // namespace

TALVO_EXPORT int DBSync(std::uintptr_t, std::uintptr_t connectionHandle, std::uintptr_t)
{
    return guarded([&] { LibraryMain::dbSync(reinterpret_cast<sqlite3 *>(connectionHandle)); });
}

TALVO_EXPORT int Ex_F_RConsumoObjetoCusto(std::uintptr_t, std::uintptr_t modal)
{
    return guarded([&] { LibraryMain::exFRConsumoObjetoCusto(modal); });
}

TALVO_EXPORT int Ex_RConsumoObjetoCustoArquivos(const char *filtros, const char *pdfFile, const char *csvFile,
                                                const char *xlsxFile)
{
    QString refusal;
    const int status = guarded([&] {
        refusal = LibraryMain::exRConsumoObjetoCustoArquivo(QString::fromUtf8(filtros ? filtros : ""),
                                                             QString::fromUtf8(pdfFile ? pdfFile : ""),
                                                             QString::fromUtf8(csvFile ? csvFile : ""),
                                                             QString::fromUtf8(xlsxFile ? xlsxFile : ""));
    });
    if (status != plugin::Ok || refusal.isEmpty())
        return status;
    keepError(refusal.toUtf8().constData());
    return plugin::Refused;
}

TALVO_EXPORT int Ex_RConsumoObjetoCustoArquivo(const char *filtros, const char *pdfFile, const char *csvFile)
{
    return Ex_RConsumoObjetoCustoArquivos(filtros, pdfFile, csvFile, nullptr);
}

TALVO_EXPORT int LibExit()
{
    return guarded([] { LibraryMain::libExit(); });
}

TALVO_EXPORT const char *LibUltimoErro()
{
    return g_lastError;
}
