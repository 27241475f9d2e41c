#include "ExportGuard.h"

#include "PluginExports.h"

#include "dataaccess/ConnectionLost.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include <pthread.h>

namespace ExportGuard {

namespace {
// Plain storage: the load step runs before, and the unload step after, the library's C++ statics.
char g_lastError[4096];
char g_loadFailure[4096];

bool g_threadKept = false;
pthread_t g_loadingThread;
// A refusal for a call from another thread: kept apart, so that the loading thread's message (and
// the run it may be in the middle of) is never touched from outside.
thread_local char t_otherThreadError[512];

const char kWrongThread[] =
    "A biblioteca só pode ser chamada na thread que a carregou (a thread da interface do programa); "
    "esta chamada veio de outra thread e foi recusada.";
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
    } catch (const db::ConnectionLost &) {
        keepError(db::ConnectionLost::userText().toUtf8().constData());
    } catch (const db::DatabaseError &e) {
        keepError(e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        keepError(e.what());
    } catch (...) {
        keepError("Erro desconhecido.");
    }
    return plugin::Failed;
}

void keepLoadingThread()
{
    g_loadingThread = pthread_self();
    g_threadKept = true;
}

bool onLoadingThread()
{
    if (!g_threadKept || pthread_equal(g_loadingThread, pthread_self()))
        return true;
    std::snprintf(t_otherThreadError, sizeof t_otherThreadError, "%s", kWrongThread);
    return false;
}

const char *lastErrorOfThisThread()
{
    if (!g_threadKept || pthread_equal(g_loadingThread, pthread_self()))
        return g_lastError;
    return t_otherThreadError;
}

int runExport(const std::function<void()> &step)
{
    if (!onLoadingThread())
        return plugin::Failed;
    if (g_loadFailure[0] != '\0') {
        keepError(g_loadFailure);
        return plugin::Failed;
    }
    return runStep(step);
}

void keepAsLoadFailure()
{
    std::snprintf(g_loadFailure, sizeof g_loadFailure, "A biblioteca não pôde ser carregada: %.4000s", g_lastError);
    keepError(g_loadFailure);
}

void forgetLoadFailure()
{
    g_loadFailure[0] = '\0';
}

} // namespace ExportGuard
