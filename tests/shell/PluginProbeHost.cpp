// A host that loads the library as a process of its own would: without a Qt application ("plain",
// or "arquivo", which never asks for a window, or "abandona", which ends without LibExit and
// without closing the library) or running a QCoreApplication ("core"), with whatever display the
// environment gives. It binds its session, asks for the report as files and for the screen, and
// prints each status and message.

#include "shell/PluginExports.h"

#include "hostdb/HostDatabase.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s plain|arquivo|abandona|core BIBLIOTECA PASTA_DO_BANCO ARQUIVO_PDF\n", argv[0]);
        return 64;
    }
    std::unique_ptr<QCoreApplication> coreApplication;
    if (std::strcmp(argv[1], "core") == 0)
        coreApplication = std::make_unique<QCoreApplication>(argc, argv);

    sqlite3 *session = hostdb::openSession(QString::fromUtf8(argv[3]), QStringLiteral("ANA.SILVA"));
    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 65;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, plugin::DBSyncName));
    auto screen = reinterpret_cast<ExFRConsumoObjetoCustoFn>(dlsym(library, plugin::ExFRConsumoObjetoCustoName));
    auto files = reinterpret_cast<ExRConsumoObjetoCustoArquivoFn>(dlsym(library, plugin::ExRConsumoObjetoCustoArquivoName));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, plugin::LibExitName));
    auto lastError = reinterpret_cast<LibUltimoErroFn>(dlsym(library, plugin::LibUltimoErroName));

    std::printf("dbsync=%d %s\n", dbSync(0, reinterpret_cast<std::uintptr_t>(session), 0), lastError());
    std::printf("arquivo=%d %s\n", files("data-inicial=01/01/2026\ndata-final=31/01/2026", argv[4], nullptr), lastError());
    if (std::strcmp(argv[1], "arquivo") != 0)
        std::printf("janela=%d %s\n", screen(0, 0), lastError());
    if (std::strcmp(argv[1], "abandona") == 0) {
        std::fflush(stdout);
        return 0;
    }
    std::printf("libexit=%d %s\n", libExit(), lastError());
    std::fflush(stdout);
    dlclose(library);
    hostdb::closeSession(session);
    return 0;
}
