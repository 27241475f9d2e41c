#include "ExportGuard.h"

#include "PluginExports.h"

#include "dataaccess/ConnectionLost.h"

#include <cstring>
#include <exception>
#include <string>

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

// A message too long for its buffer is cut before the character that does not fit, never inside
// one: the host reads the text as UTF-8.
void copyWhole(char *to, std::size_t size, const char *from)
{
    std::size_t n = std::strlen(from);
    if (n >= size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(from[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(to, from, n);
    to[n] = '\0';
}
} // namespace

void keepError(const char *message)
{
    copyWhole(g_lastError, sizeof g_lastError, message);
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
    copyWhole(t_otherThreadError, sizeof t_otherThreadError, kWrongThread);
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
    const std::string failure = std::string("A biblioteca não pôde ser carregada: ") + g_lastError;
    copyWhole(g_loadFailure, sizeof g_loadFailure, failure.c_str());
    keepError(g_loadFailure);
}

void forgetLoadFailure()
{
    g_loadFailure[0] = '\0';
}

} // namespace ExportGuard
