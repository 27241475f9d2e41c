// A host that loads the library as a process of its own would: without a Qt application ("plain",
// or "arquivo", which never asks for a window, or "abandona", which ends without LibExit and
// without closing the library) or running a QCoreApplication ("core"), with whatever display the
// environment gives. It binds its session, asks for the report as files and for the screen, and
// prints each status and message. "localidade" is a C host that never set its C locale, and
// "localidade-mista" one that took the environment's but keeps C numerics: both print their
// locale before the load, after it, after the report and after the unload, and a number.
// "qt-depois" is a Qt host that creates its QApplication only after loading the library, and
// destroys it after closing the library, as it would on its way out.

#include "shell/PluginExports.h"

#include "hostdb/HostDatabase.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <dlfcn.h>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s plain|arquivo|abandona|core|localidade|localidade-mista|qt-depois "
                             "BIBLIOTECA PASTA_DO_BANCO ARQUIVO_PDF\n", argv[0]);
        return 64;
    }
    const bool localeProbe = std::strncmp(argv[1], "localidade", 10) == 0;
    if (std::strcmp(argv[1], "localidade-mista") == 0) {
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_NUMERIC, "C");
    }
    std::string locales;
    auto noteLocale = [&](const char *moment) {
        locales += std::string(moment) + "=" + std::setlocale(LC_ALL, nullptr) + "\n";
    };
    noteLocale("antes");
    std::unique_ptr<QCoreApplication> coreApplication;
    if (std::strcmp(argv[1], "core") == 0)
        coreApplication = std::make_unique<QCoreApplication>(argc, argv);

    sqlite3 *session = hostdb::openSession(QString::fromUtf8(argv[3]), QStringLiteral("ANA.SILVA"));
    void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 65;
    }
    std::unique_ptr<QApplication> hostApplication;
    if (std::strcmp(argv[1], "qt-depois") == 0)
        hostApplication = std::make_unique<QApplication>(argc, argv);
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, plugin::DBSyncName));
    auto screen = reinterpret_cast<ExFRConsumoObjetoCustoFn>(dlsym(library, plugin::ExFRConsumoObjetoCustoName));
    auto files = reinterpret_cast<ExRConsumoObjetoCustoArquivoFn>(dlsym(library, plugin::ExRConsumoObjetoCustoArquivoName));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, plugin::LibExitName));
    auto lastError = reinterpret_cast<LibUltimoErroFn>(dlsym(library, plugin::LibUltimoErroName));
    noteLocale("carregada");

    std::printf("dbsync=%d %s\n", dbSync(0, reinterpret_cast<std::uintptr_t>(session), 0), lastError());
    std::printf("arquivo=%d %s\n", files("data-inicial=01/01/2026\ndata-final=31/01/2026", argv[4], nullptr), lastError());
    noteLocale("relatorio");
    if (std::strcmp(argv[1], "arquivo") != 0 && !localeProbe)
        std::printf("janela=%d %s\n", screen(0, 0), lastError());
    if (std::strcmp(argv[1], "abandona") == 0) {
        std::fflush(stdout);
        return 0;
    }
    std::printf("libexit=%d %s\n", libExit(), lastError());
    std::fflush(stdout);
    dlclose(library);
    hostdb::closeSession(session);
    hostApplication.reset();
    if (localeProbe) {
        noteLocale("descarregada");
        std::printf("%snumero=%.3f\n", locales.c_str(), 0.229);
    }
    return 0;
}
