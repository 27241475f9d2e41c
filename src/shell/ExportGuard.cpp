#include "ExportGuard.h"

#include "PluginExports.h"

#include "dataaccess/DatabaseError.h"
#include "dataaccess/FailureText.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace ExportGuard {

namespace {
// Plain storage: the load step runs before, and the unload step after, the library's C++ statics.
char g_lastError[4096];
char g_loadFailure[4096];
} // namespace

void keepError(const char *message)
{
    std::strncpy(g_lastError, message, sizeof g_lastError - 1);
    g_lastError[sizeof g_lastError - 1] = '\0';
}

const char *lastError()
{
    return g_lastError;
}

int runStep(const std::function<void()> &step)
{
    g_lastError[0] = '\0';
    try {
        step();
        return plugin::Ok;
    } catch (const db::DatabaseError &e) {
        keepError(db::FailureText::withDetail(db::FailureText::forUser(e), e.message()).toUtf8().constData());
    } catch (const std::exception &e) {
        keepError(e.what());
    } catch (...) {
        keepError("Erro desconhecido.");
    }
    return plugin::Failed;
}

int runExport(const std::function<void()> &step)
{
    if (g_loadFailure[0] != '\0') {
        keepError(g_loadFailure);
        return plugin::Failed;
    }
    return runStep(step);
}

void keepAsLoadFailure()
{
    std::snprintf(g_loadFailure, sizeof g_loadFailure, "A biblioteca não pôde ser carregada: %s", g_lastError);
    keepError(g_loadFailure);
}

void forgetLoadFailure()
{
    g_loadFailure[0] = '\0';
}

} // namespace ExportGuard
