// A host that loads the library, binds its session, writes a report and unloads the library again,
// many times over, and then tells how its own process and connection fared: the resident memory
// after the first and after the last cycle, and whether the connection is as it was.

#include "shell/PluginExports.h"

#include "hostdb/HostDatabase.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Resident memory of this process in KiB, or -1 when it cannot be read.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field counts resident pages, not bytes: with pages of 4096 bytes, 2500 pages give
    // 2500 * 4 = 10000 KiB.
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Flattens a result to one text, with '|' between columns and ';' between rows, so two states can
// be compared as strings. A statement that does not prepare yields a text starting with "erro: ",
// which main looks for.
QString rows(sqlite3 *db, const char *sql)
{
    QStringList out;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("erro: ") + QString::fromUtf8(sqlite3_errmsg(db));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        out << columns.join(u'|');
    }
    sqlite3_finalize(stmt);
    return out.join(u';');
}

// What the host set up on its connection and must find unchanged.
QString connectionState(sqlite3 *db)
{
    QString state;
    state += rows(db, "SELECT name, file FROM pragma_database_list ORDER BY seq");
    state += u'\n' + rows(db, "PRAGMA busy_timeout");
    for (const char *pragma : {"PRAGMA TALVO.cache_size", "PRAGMA TALVO_MAT.synchronous", "PRAGMA foreign_keys",
                               "PRAGMA TALVO.journal_mode", "PRAGMA query_only", "PRAGMA recursive_triggers"})
        state += u'\n' + rows(db, pragma);
    // Sorted, so the order of registration does not matter; a function left behind on the
    // connection, or one removed from it, changes the text.
    state += u'\n' + rows(db, "SELECT name, narg FROM pragma_function_list ORDER BY name, narg");
    // 0 inside an open transaction, so one left open by a cycle shows as a difference.
    state += u'\n' + QString::number(sqlite3_get_autocommit(db));
    return state;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s CICLOS BIBLIOTECA PASTA_DO_BANCO ARQUIVO_PDF\n", argv[0]);
        return 64;
    }
    // A count of 0, which atoi also gives for text without a number, runs no cycle and leaves
    // afterFirst at 0.
    const int cycles = std::atoi(argv[1]);
    // Opened once, outside the loop, so every cycle binds the same connection and its side effects
    // add up.
    sqlite3 *session = hostdb::openSession(QString::fromUtf8(argv[3]), QStringLiteral("ANA.SILVA"));
    const QString before = connectionState(session);
    // An error text would compare equal to the same error later and pass as unchanged, so it ends
    // the run here.
    if (before.contains(QLatin1String("erro:"))) {
        std::fprintf(stderr, "estado da conexão ilegível:\n%s\n", qPrintable(before));
        return 2;
    }
    long afterFirst = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // RTLD_NOW makes an unresolved function fail at this call rather than in the middle of a
        // cycle.
        void *library = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "%s\n", dlerror());
            return 65;
        }
        auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, plugin::DBSyncName));
        auto files = reinterpret_cast<ExRConsumoObjetoCustoArquivoFn>(dlsym(library, plugin::ExRConsumoObjetoCustoArquivoName));
        auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, plugin::LibExitName));
        auto lastError = reinterpret_cast<LibUltimoErroFn>(dlsym(library, plugin::LibUltimoErroName));
        // The || stops at the first failure, so lastError is asked right after the call that
        // failed and while the library is still loaded.
        if (dbSync(0, reinterpret_cast<std::uintptr_t>(session), 0) != plugin::Ok
            || files("data-inicial=01/01/2026\ndata-final=31/01/2026", argv[4], nullptr) != plugin::Ok
            || libExit() != plugin::Ok) {
            std::fprintf(stderr, "ciclo %d: %s\n", cycle, lastError());
            return 1;
        }
        // The function pointers die with the library, which is why each cycle looks them up again.
        dlclose(library);
        // Taken after one full cycle, so the cost of the first load is already in the baseline and
        // later growth comes from repetition.
        if (cycle == 1)
            afterFirst = residentKiB();
    }
    const bool unchanged = connectionState(session) == before;
    std::printf("residente_apos_o_primeiro=%ld residente_apos_o_ultimo=%ld conexao_inalterada=%d\n", afterFirst,
                residentKiB(), unchanged ? 1 : 0);
    // A changed connection does not alter the exit status, which stays 0; the caller has to read
    // conexao_inalterada.
    if (!unchanged)
        std::fprintf(stderr, "antes:\n%s\ndepois:\n%s\n", qPrintable(before), qPrintable(connectionState(session)));
    hostdb::closeSession(session);
    return 0;
}
