#pragma once

/* The C interface the host loads by name, and the only names the library exports.
 *
 * The library is a plug-in: a host opens it by path with dlopen(), never links against it, and
 * looks its functions up with dlsym() under the names below (the C++ constants in plugin::, or the
 * same strings from C). Every export returns 0 on success and a non-zero status when it failed; the
 * failure's message is then available from LibUltimoErro until the next call. Hosts that ignore
 * the results are unaffected. Nothing else ever leaves an export.
 *
 * Qt application: a host without one gets the library's own (on a platform that can start,
 * offscreen when no display answers), and keeps its C locale: every category is as the host had it
 * before the load. A Qt host creates its QApplication before loading the library, or never: one
 * created after the load makes DBSync and the report exports fail with a message, since two Qt
 * applications cannot live in one process (the library then never destroys its own, so that the
 * host still exits cleanly).
 *
 * Installed, the plug-in lies in LIBDIR/rconsumoobjetocusto/; pkg-config (variable "plugin") and
 * the CMake package RConsumoObjetoCusto (variable RConsumoObjetoCusto_PLUGIN) give its full path. */

#include <stdint.h>
#ifdef __cplusplus
#include <cstdint>
extern "C" {
#endif

/* DBSync hands over the host's SQLite connection (a sqlite3*); DBSyncPg its PostgreSQL connection
 * (a libpq PGconn*). Either way the library works on the host's session and never closes the
 * handle: dropping it (LibExit, a later DBSync) leaves it to the host. */
typedef int (*DBSyncFn)(uintptr_t unused1, uintptr_t connectionHandle, uintptr_t unused3);
typedef int (*ExFRConsumoObjetoCustoFn)(uintptr_t unused, uintptr_t modal);
typedef int (*LibExitFn)(void);
typedef const char *(*LibUltimoErroFn)(void);
/* The report written to files without showing the screen. `filtros` holds UTF-8 "name=value"
 * lines (see report::ReportBatchFilters); `csvFile` may be null or empty. Returns Refused when a
 * validation of the report run refused the filters: LibUltimoErro then holds that validation's
 * message alone. */
typedef int (*ExRConsumoObjetoCustoArquivoFn)(const char *filtros, const char *pdfFile, const char *csvFile);
/* The same with a workbook of the chosen layout (groups, subtotals, grand total) as well or
 * instead: `pdfFile` or `xlsxFile` may be null or empty, not both. */
typedef int (*ExRConsumoObjetoCustoArquivosFn)(const char *filtros, const char *pdfFile, const char *csvFile,
                                               const char *xlsxFile);
/* Asks the report being written to files to stop: its running statement is interrupted and the
 * call returns Failed ("Relatório cancelado.") without leaving a file. Only stores a flag, so a
 * signal handler may call it; it always returns 0. */
typedef int (*LibCancelaFn)(void);
/* The library's version, "MAJOR.MINOR.PATCH"; callable at any time, even after a failed load. */
typedef const char *(*LibVersaoFn)(void);

#ifdef __cplusplus
}

namespace plugin {
constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int Refused = 2;
constexpr const char *DBSyncName = "DBSync";
constexpr const char *DBSyncPgName = "DBSyncPg";
constexpr const char *ExFRConsumoObjetoCustoName = "Ex_F_RConsumoObjetoCusto";
constexpr const char *LibExitName = "LibExit";
constexpr const char *ExRConsumoObjetoCustoArquivoName = "Ex_RConsumoObjetoCustoArquivo";
constexpr const char *ExRConsumoObjetoCustoArquivosName = "Ex_RConsumoObjetoCustoArquivos";
constexpr const char *LibUltimoErroName = "LibUltimoErro";
constexpr const char *LibCancelaName = "LibCancela";
constexpr const char *LibVersaoName = "LibVersao";
// Every name the library exports; its dynamic symbol table holds these and nothing else.
constexpr const char *ExportNames[] = {DBSyncName,
                                       DBSyncPgName,
                                       ExFRConsumoObjetoCustoName,
                                       LibExitName,
                                       ExRConsumoObjetoCustoArquivoName,
                                       ExRConsumoObjetoCustoArquivosName,
                                       LibUltimoErroName,
                                       LibCancelaName,
                                       LibVersaoName};
} // namespace plugin
#endif
