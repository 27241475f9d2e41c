#pragma once

/* The C interface the host loads by name, and the only names the library exports.
 *
 * The library is a plug-in: a host opens it by path with dlopen(), never links against it, and
 * looks its functions up with dlsym() under the names below (the strings, or the C++ constants in
 * plugin::). Installed, the plug-in lies in LIBDIR/rconsumoobjetocusto/; pkg-config (variable
 * "plugin") and the CMake package RConsumoObjetoCusto (variable RConsumoObjetoCusto_PLUGIN) give
 * its full path.
 *
 * Status. Every export returns TALVO_OK (0) on success, TALVO_FAILED (1) when it failed and
 * TALVO_REFUSED (2) when the report run's own validations refused the filters (files export only).
 * Nothing else ever leaves an export: no exception, no signal, no exit.
 *
 * Messages. After a status other than TALVO_OK, LibUltimoErro() returns the message: UTF-8,
 * Portuguese, never null. The text belongs to the library and stays valid, unchanged, until the
 * calling thread's next call of DBSync, DBSyncPg, Ex_F_RConsumoObjetoCusto,
 * Ex_RConsumoObjetoCustoArquivo(s) or LibExit, each of which resets it (to "" on success); copy it
 * to keep it. LibVersao, LibCancela and LibUltimoErro itself leave it alone.
 *
 * Texts and paths are UTF-8; a file name or filter text that is not valid UTF-8 is refused
 * (TALVO_FAILED), never written under another name.
 *
 * One thread. Every export runs on the thread that loaded the library (the host's user-interface
 * thread). A call from any other thread returns TALVO_FAILED at once, changes nothing and leaves its
 * message for that thread's LibUltimoErro. Only LibCancela (a flag, safe in a signal handler),
 * LibVersao and LibUltimoErro may be called from anywhere.
 *
 * Order. dlopen; write the session rows and call DBSync or DBSyncPg; call the screen or the files
 * export as often as needed; LibExit once, after the last screen is closed; dlclose.
 *
 * Qt application. A host without one gets the library's own (on a platform that can start,
 * offscreen when no display answers), and keeps its C locale: every category is as the host had it
 * before the load. A Qt host creates its QApplication before loading the library, or never: one
 * created after the load makes DBSync and the report exports fail with a message, since two Qt
 * applications cannot live in one process (the library then never destroys its own, so that the
 * host still exits cleanly).
 *
 * The connection. DBSync takes the host's open SQLite connection (sqlite3*, from the system's
 * libsqlite3), DBSyncPg its open libpq connection (PGconn*). The library works in the host's
 * session, never closes the handle, and needs it open until LibExit or the next DBSync/DBSyncPg. A
 * null, closed or wrong-kind handle is refused with a message where cheap checks can tell; any
 * other pointer is the host's fault and may crash. The session must name the ERP's user (on
 * PostgreSQL the setting talvo.usuario; a session without it is refused) and its current company.
 *
 * Connection state the library touches, all during its own statements only:
 *  - SQLite: while a statement that can be cancelled runs (every statement of the files export, the
 *    screen's report and searches), the library sets its own progress handler and removes it after;
 *    SQLite cannot hand a handler back, so a host's own progress handler is gone after such a call
 *    and the host sets it again. A busy timeout the host set is kept (it is honoured, then set back);
 *    a host's own busy handler is left untouched.
 *  - PostgreSQL: the report's query sets two planner costs (random_page_cost, cpu_operator_cost)
 *    for its statements and puts the session's values back after them; the connection's
 *    client_encoding is the host's again after every call.
 *  - Both: the marked rows of talvo.talvo_session are deleted by DBSync, the report stages its cost
 *    objects in TALVO.CLAUSULA_IN; the library issues no COMMIT or ROLLBACK of its own.
 */

#include <stdint.h>
#ifdef __cplusplus
#include <cstdint>
extern "C" {
#endif

/* Status codes. */
#define TALVO_OK 0
#define TALVO_FAILED 1
#define TALVO_REFUSED 2

/* The modal flag of Ex_F_RConsumoObjetoCusto: only its lowest byte counts. Non-zero there (for
 * instance TALVO_MODAL) shows the screen modally: the call runs its own event loop and returns when
 * the user closes it. Zero there shows it and returns at once; the screen then lives on the host's
 * Qt event loop, which the host must run (QApplication::exec or its own loop) for it to respond. */
#define TALVO_MODAL 0x01u
#define TALVO_MODAL_MASK 0xFFu

/* DBSync hands over the host's SQLite connection (a sqlite3*); DBSyncPg its PostgreSQL connection
 * (a libpq PGconn*). The first and third arguments are ignored (pass 0). */
typedef int (*DBSyncFn)(uintptr_t unused1, uintptr_t connectionHandle, uintptr_t unused3);
typedef int (*ExFRConsumoObjetoCustoFn)(uintptr_t unused, uintptr_t modal);
typedef int (*LibExitFn)(void);
typedef const char *(*LibUltimoErroFn)(void);
/* The report written to files without showing the screen. `filtros` holds UTF-8 "name=value"
 * lines ("\n" between them); a filter not given keeps the screen's default:
 *   empresa=CODE            company (0 or absent: every company)
 *   data-inicial=dd/mm/aaaa  data-final=dd/mm/aaaa    the period (today by default)
 *   familia=CODE  grupo=CODE  material=CODE  almoxarifado=CODE   (0: all)
 *   objeto-custo=CODE        one line per cost object of the list (repeat the line)
 *   objetos-filhos=N|S       with the child cost objects
 *   agrupamento=familia|objeto
 *   exibir-nivel=0|1  exibir-materiais=0|1  detalhes=0|1 (1: the document-level analysis)
 *   estoque=0|1  ad-materiais=0|1  ad-servico=0|1        the kinds of items
 *   valor=medio|ultima       unit values: average cost or last purchase
 *   grafico=N|S              the charts (a last page of the PDF, a sheet of the workbook)
 *   comparar=nenhum|anterior|ano-anterior   the summaries beside the period before (a whole
 *                            month or year: the one before) or the same period a year before
 * An unknown name or a value a filter cannot take fails with a message naming it. `csvFile` may be
 * null or empty. Returns TALVO_REFUSED when a validation of the report run refused the filters:
 * LibUltimoErro then holds that validation's message alone. Each file appears whole or not at all,
 * and an earlier file of the same name stays as it was when the run fails or is cancelled. */
typedef int (*ExRConsumoObjetoCustoArquivoFn)(const char *filtros, const char *pdfFile, const char *csvFile);
/* The same with a workbook of the chosen layout (groups, subtotals, grand total) as well or
 * instead: `pdfFile` or `xlsxFile` may be null or empty, not both. */
typedef int (*ExRConsumoObjetoCustoArquivosFn)(const char *filtros, const char *pdfFile, const char *csvFile,
                                               const char *xlsxFile);
/* Asks the report being written to files to stop, at whatever stage it is (query, pages, PDF,
 * workbook, CSV; only the workbook's final compression runs to its end first): the call returns
 * TALVO_FAILED ("Relatório cancelado.") without leaving a file.
 * Only stores a flag, so a signal handler or another thread may call it; it always returns 0. */
typedef int (*LibCancelaFn)(void);
/* The library's version, "MAJOR.MINOR.PATCH"; callable at any time, even after a failed load. */
typedef const char *(*LibVersaoFn)(void);

#ifdef __cplusplus
}

namespace plugin {
constexpr int Ok = TALVO_OK;
constexpr int Failed = TALVO_FAILED;
constexpr int Refused = TALVO_REFUSED;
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
