/* A host written in plain C, as an integrator would write one from the header alone: it loads the
 * plug-in and the demo server's library with dlopen and prints, one line per call, each status and
 * message, for the test that drives it to read.
 *
 *   contract_probe threads  PLUGIN SERVIDOR PASTA PDF      two threads at once, then the loading one
 *   contract_probe handles  PLUGIN SERVIDOR PASTA          wrong and closed handles to DBSync/DBSyncPg
 *   contract_probe utf8     PLUGIN SERVIDOR PASTA SAIDA    a file name that is not UTF-8
 *   contract_probe cancel   PLUGIN SERVIDOR PASTA PDF XLSX CSV FILTROS ATRASO_MS
 *   contract_probe pg       PLUGIN SERVIDOR CONNINFO       handles and a session without its user
 */
#include "rconsumoobjetocusto/PluginExports.h"
#include "rconsumoobjetocusto/ServidorDemo.h"

#include <dlfcn.h>
#include <libpq-fe.h>
#include <pthread.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Filled by bind() before a mode runs. The types come from the headers, so the compiler checks the
   calls even though neither library is linked. */
static DBSyncFn dbSync;
static DBSyncFn dbSyncPg;
static ExRConsumoObjetoCustoArquivosFn arquivos;
static LibExitFn libExit;
static LibUltimoErroFn ultimoErro;
static LibCancelaFn cancela;
static ServidorDemoPreparaSqliteFn preparaSqlite;
static ServidorDemoEncerraSqliteFn encerraSqlite;
static ServidorDemoPreparaPgFn preparaPg;
static ServidorDemoEncerraPgFn encerraPg;
static ServidorDemoUltimoErroFn ultimoErroServidor;

/* One name=value pair per line. The final line end lets utf8() append another filter directly. */
static const char *januaryFilters = "data-inicial=01/01/2026\ndata-final=31/01/2026\n";

/* Each kind of failure has its own exit code: 64 for wrong usage, 65 for a library that does not
   load, 66 for a missing symbol, 67 for a session that does not open and 68 for a PostgreSQL
   session that cannot be prepared. */
static void *load(const char *path)
{
    /* RTLD_NOW makes an unresolved function fail here instead of in the middle of a call;
       RTLD_LOCAL keeps one library's symbols from serving the other. */
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        exit(65);
    }
    return library;
}

static void *symbol(void *library, const char *name)
{
    void *f = dlsym(library, name);
    if (!f) {
        fprintf(stderr, "%s\n", dlerror());
        exit(66);
    }
    return f;
}

/* The assignments go through void ** because ISO C defines no conversion from an object pointer,
   which dlsym returns, to a function pointer. A missing name ends the program in symbol(), so
   after this the pointers are set. */
static void bind(void *plugin, void *servidor)
{
    *(void **)&dbSync = symbol(plugin, "DBSync");
    *(void **)&dbSyncPg = symbol(plugin, "DBSyncPg");
    *(void **)&arquivos = symbol(plugin, "Ex_RConsumoObjetoCustoArquivos");
    *(void **)&libExit = symbol(plugin, "LibExit");
    *(void **)&ultimoErro = symbol(plugin, "LibUltimoErro");
    *(void **)&cancela = symbol(plugin, "LibCancela");
    *(void **)&preparaSqlite = symbol(servidor, "ServidorDemo_PreparaSqlite");
    *(void **)&encerraSqlite = symbol(servidor, "ServidorDemo_EncerraSqlite");
    *(void **)&preparaPg = symbol(servidor, "ServidorDemo_PreparaPg");
    *(void **)&encerraPg = symbol(servidor, "ServidorDemo_EncerraPg");
    *(void **)&ultimoErroServidor = symbol(servidor, "ServidorDemo_UltimoErro");
}

/* Opens an empty in-memory database and has the demo server prepare it from the folder. The caller
   owns the result and gives it back through closeSession(). */
static sqlite3 *openSession(const char *folder)
{
    sqlite3 *db = NULL;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) != SQLITE_OK
        || preparaSqlite(db, folder, "ANA.SILVA", 1) != TALVO_OK) {
        fprintf(stderr, "%s\n", ultimoErroServidor());
        exit(67);
    }
    return db;
}

/* Called after LibExit, because the plug-in requires its connection to stay open until then. The
   demo server lets go first, while the handle is still valid. */
static void closeSession(sqlite3 *db)
{
    encerraSqlite(db);
    sqlite3_close(db);
}

/* Seconds on the monotonic clock, which a change of the system time does not move, so differences
   are true durations. */
static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* --- threads --- */
struct Call
{
    /* One thread's request and its result. It lives in the frame of threads(), which joins the
       thread before reading it. */
    const char *pdf;
    int status;
    char message[512];
};

static void *callFromThread(void *argument)
{
    struct Call *call = argument;
    call->status = arquivos(januaryFilters, call->pdf, NULL, NULL);
    /* Asked for on the thread that made the call and copied into that call's own buffer, so the
       loading thread can print it later. */
    snprintf(call->message, sizeof call->message, "%s", ultimoErro());
    return NULL;
}

static int threads(const char *folder, const char *pdf)
{
    sqlite3 *db = openSession(folder);
    printf("dbsync=%d\n", dbSync(0, (uintptr_t)db, 0));
    struct Call calls[2] = {{pdf, -1, ""}, {pdf, -1, ""}};
    pthread_t t[2];
    /* Both threads start before either is joined, so the refusals may overlap. */
    for (int i = 0; i < 2; ++i)
        pthread_create(&t[i], NULL, callFromThread, &calls[i]);
    /* Joining in creation order keeps the printed lines in a fixed order, whichever thread ends
       first. */
    for (int i = 0; i < 2; ++i) {
        pthread_join(t[i], NULL);
        printf("outra-thread=%d %s\n", calls[i].status, calls[i].message);
    }
    printf("mesma-thread=%d %s\n", arquivos(januaryFilters, pdf, NULL, NULL), ultimoErro());
    printf("libexit=%d\n", libExit());
    closeSession(db);
    return 0;
}

/* --- handles --- */
static int handles(const char *folder)
{
    sqlite3 *db = openSession(folder);
    printf("nula=%d %s\n", dbSync(0, 0, 0), ultimoErro());
    printf("nula-pg=%d %s\n", dbSyncPg(0, 0, 0), ultimoErro());
    printf("sqlite-em-pg=%d %s\n", dbSyncPg(0, (uintptr_t)db, 0), ultimoErro());
    printf("aberta=%d %s\n", dbSync(0, (uintptr_t)db, 0), ultimoErro());
    /* Opened and closed at once, which leaves an address that is not null: a null check alone
       would not refuse it. */
    sqlite3 *closed = NULL;
    sqlite3_open_v2(":memory:", &closed, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL);
    sqlite3_close(closed);
    printf("fechada=%d %s\n", dbSync(0, (uintptr_t)closed, 0), ultimoErro());
    printf("libexit=%d\n", libExit());
    closeSession(db);
    return 0;
}

/* --- utf8 --- */
static int utf8(const char *folder, const char *outDir)
{
    sqlite3 *db = openSession(folder);
    printf("dbsync=%d\n", dbSync(0, (uintptr_t)db, 0));
    char pdf[4096];
    /* The byte F3 announces a longer UTF-8 sequence, but the 'r' after it cannot continue one, so
       the name is invalid. As 'r' is no hex digit, the escape ends there. */
    snprintf(pdf, sizeof pdf, "%s/relat\xf3rio.pdf", outDir);
    printf("latin1=%d %s\n", arquivos(januaryFilters, pdf, NULL, NULL), ultimoErro());
    char filters[256];
    /* Only the appended line is invalid, E3 followed by a plain 'o'; the January filters before it
       are readable. */
    snprintf(filters, sizeof filters, "%sobjeto-custo=Galp\xe3o\n", januaryFilters);
    /* The target is the invalid name again, yet the test expects the message about the filters, so
       these must be checked before the file names. */
    printf("filtros-latin1=%d %s\n", arquivos(filters, NULL, NULL, pdf), ultimoErro());
    printf("libexit=%d\n", libExit());
    closeSession(db);
    return 0;
}

/* --- cancel --- */
static double cancelledAt;

static void *cancelLater(void *argument)
{
    /* usleep counts microseconds: a delay of 400 ms becomes 400000. */
    usleep((useconds_t)(*(int *)argument) * 1000);
    /* Taken before the request, so the printed delay includes the time spent in LibCancela itself. */
    cancelledAt = now();
    cancela();
    return NULL;
}

static int cancel(const char *folder, const char *pdf, const char *xlsx, const char *csv, const char *filters,
                  int delayMs)
{
    sqlite3 *db = openSession(folder);
    printf("dbsync=%d\n", dbSync(0, (uintptr_t)db, 0));
    /* A copy, because the separators are replaced in place. */
    char *lines = strdup(filters);
    for (char *c = lines; *c; ++c)
        if (*c == ';')
            *c = '\n';
    /* A negative delay runs the report to its end, for its length. */
    pthread_t t;
    /* The thread gets the address of this function's own parameter, which stays valid because the
       thread is joined before the function returns. */
    if (delayMs >= 0)
        pthread_create(&t, NULL, cancelLater, &delayMs);
    const double started = now();
    /* The CSV goes before the workbook here, the reverse of the command line's order. */
    const int status = arquivos(lines, pdf, csv, xlsx);
    /* Read before the join, so waiting for the other thread does not lengthen the measured run. */
    const double returned = now();
    if (delayMs >= 0)
        pthread_join(t, NULL);
    printf("status=%d %s\n", status, ultimoErro());
    printf("duracao-ms=%.0f\n", (returned - started) * 1000.0);
    if (delayMs >= 0)
        printf("demora-ms=%.0f\n", (returned - cancelledAt) * 1000.0);
    printf("libexit=%d\n", libExit());
    free(lines);
    closeSession(db);
    return 0;
}

/* --- PostgreSQL --- */
static int pg(const char *conninfo)
{
    PGconn *conn = PQconnectdb(conninfo);
    if (PQstatus(conn) != CONNECTION_OK) {
        fprintf(stderr, "%s\n", PQerrorMessage(conn));
        return 67;
    }
    /* Keeps the server's notices out of standard error, where libpq prints them by default. */
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    /* Must come before preparaPg: the refusal depends on a session in which nobody has set the
       user yet. */
    printf("sem-usuario=%d %s\n", dbSyncPg(0, (uintptr_t)conn, 0), ultimoErro());
    printf("pg-em-sqlite=%d %s\n", dbSync(0, (uintptr_t)conn, 0), ultimoErro());
    if (preparaPg(conn, "ANA.SILVA", 1) != TALVO_OK) {
        fprintf(stderr, "%s\n", ultimoErroServidor());
        return 68;
    }
    printf("aberta=%d %s\n", dbSyncPg(0, (uintptr_t)conn, 0), ultimoErro());
    /* PQconnectdb returns an object even when it cannot connect, so this handle is not null but
       was never open. It still has to be released with PQfinish. */
    PGconn *bad = PQconnectdb("host=/nonexistent-folder port=1");
    printf("sem-servidor=%d %s\n", dbSyncPg(0, (uintptr_t)bad, 0), ultimoErro());
    PQfinish(bad);
    printf("libexit=%d\n", libExit());
    encerraPg(conn);
    PQfinish(conn);
    return 0;
}

int main(int argc, char **argv)
{
    /* argc includes the program's name: `threads` has two arguments of its own and needs 6,
       `cancel` has six and needs 10. An unknown mode or a wrong count keeps the exit code 64. */
    if (argc < 5) {
        fprintf(stderr, "uso: %s MODO PLUGIN SERVIDOR ...\n", argv[0]);
        return 64;
    }
    void *servidor = load(argv[3]);
    void *plugin = load(argv[2]);
    bind(plugin, servidor);
    int rc = 64;
    if (strcmp(argv[1], "threads") == 0 && argc == 6)
        rc = threads(argv[4], argv[5]);
    else if (strcmp(argv[1], "handles") == 0 && argc == 5)
        rc = handles(argv[4]);
    else if (strcmp(argv[1], "utf8") == 0 && argc == 6)
        rc = utf8(argv[4], argv[5]);
    else if (strcmp(argv[1], "cancel") == 0 && argc == 10)
        rc = cancel(argv[4], argv[5], argv[6], argv[7], argv[8], atoi(argv[9]));
    else if (strcmp(argv[1], "pg") == 0 && argc == 5)
        rc = pg(argv[4]);
    /* Output to a pipe is buffered, so it is sent before the libraries are unloaded; trouble
       during unloading then cannot lose the printed lines. */
    fflush(stdout);
    dlclose(plugin);
    dlclose(servidor);
    return rc;
}
