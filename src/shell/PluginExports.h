#pragma once

// The C interface the host loads by name. Every export returns 0 on success and a non-zero status
// when it failed; the failure's message is then available from LibUltimoErro until the next call.
// Hosts that ignore the results are unaffected. Nothing else ever leaves an export.

#include <cstdint>

extern "C" {
// DBSync hands over the host's SQLite connection (a sqlite3*); DBSyncPg its PostgreSQL connection (a
// libpq PGconn*). Either way the library works on the host's session and never closes the handle:
// dropping it (LibExit, a later DBSync) leaves it to the host.
typedef int (*DBSyncFn)(std::uintptr_t unused1, std::uintptr_t connectionHandle, std::uintptr_t unused3);
typedef int (*ExFRConsumoObjetoCustoFn)(std::uintptr_t unused, std::uintptr_t modal);
typedef int (*LibExitFn)();
typedef const char *(*LibUltimoErroFn)();
// The report written to files without showing the screen. `filtros` holds UTF-8 "name=value" lines
// (see report::ReportBatchFilters); `csvFile` may be null or empty. Returns Refused when a validation
// of the report run refused the filters: LibUltimoErro then holds that validation's message alone.
typedef int (*ExRConsumoObjetoCustoArquivoFn)(const char *filtros, const char *pdfFile, const char *csvFile);
// The same with a workbook of the chosen layout (groups, subtotals, grand total) as well or instead:
// `pdfFile` or `xlsxFile` may be null or empty, not both.
typedef int (*ExRConsumoObjetoCustoArquivosFn)(const char *filtros, const char *pdfFile, const char *csvFile,
                                               const char *xlsxFile);
// Asks the report being written to files to stop: its running statement is interrupted and the
// call returns Failed ("Relatório cancelado.") without leaving a file. Only stores a flag, so a
// signal handler may call it; it always returns 0.
typedef int (*LibCancelaFn)();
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
} // namespace plugin
