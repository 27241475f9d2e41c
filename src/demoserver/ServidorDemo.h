#pragma once

/* The demo server's session for a host of any language: prepares a connection that the host opened
 * itself as a session of the ERP's stand-in server, the way the demo host's own sessions are made,
 * so that DBSync/DBSyncPg can adopt it.
 *
 * Shipped in the demo package as librconsumoobjetocusto-servidor.so.0 (in the plug-in's folder;
 * pkg-config variable "servidor", CMake variable RConsumoObjetoCusto_SERVIDOR); link it or dlopen it.
 * Every function returns 0 on success and 1 on failure, with the message (UTF-8, Portuguese) in
 * ServidorDemo_UltimoErro() until the next call of this library. Texts are UTF-8. Call them from one
 * thread at a time. */

#ifdef __cplusplus
extern "C" {
#endif

struct sqlite3;
struct pg_conn; /* libpq's PGconn */

/* A SQLite connection the host opened (sqlite3_open_v2, any file or ":memory:"; the system's
 * libsqlite3, the one the plug-in uses too) becomes a session of `login` on the server in folder
 * `pasta` (made by `rconsumoobjetocusto-demo --demo-db` or `--init-db`): the server's schemas are
 * attached, its routines registered (busy wait of 10 s, extended result codes, LIKE with regard to
 * case), and `empresa` is the session's current company. */
int ServidorDemo_PreparaSqlite(struct sqlite3 *conexao, const char *pasta, const char *login, int empresa);
/* Ends that session (its staged rows are dropped); the host then closes the connection itself. */
int ServidorDemo_EncerraSqlite(struct sqlite3 *conexao);

/* A libpq connection the host opened to a database the demo host prepared (`--pg`) becomes a
 * session of `login`, with `empresa` as its current company (talvo.usuario and the session's work
 * tables are set up). */
int ServidorDemo_PreparaPg(struct pg_conn *conexao, const char *login, int empresa);
/* Drops the session's rows; the host then finishes the connection itself (PQfinish). */
int ServidorDemo_EncerraPg(struct pg_conn *conexao);

const char *ServidorDemo_UltimoErro(void);

/* The same as pointer types, for hosts that dlopen the library. */
typedef int (*ServidorDemoPreparaSqliteFn)(struct sqlite3 *, const char *, const char *, int);
typedef int (*ServidorDemoEncerraSqliteFn)(struct sqlite3 *);
typedef int (*ServidorDemoPreparaPgFn)(struct pg_conn *, const char *, int);
typedef int (*ServidorDemoEncerraPgFn)(struct pg_conn *);
typedef const char *(*ServidorDemoUltimoErroFn)(void);

#ifdef __cplusplus
}
#endif
