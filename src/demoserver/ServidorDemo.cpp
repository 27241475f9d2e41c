// The demo server's C entry points: the stand-in's session steps on a handle the host opened.

#include "ServidorDemo.h"

#include "hostdb/HostDatabase.h"
#include "hostpg/PgExec.h"
#include "hostpg/PgHostDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <functional>

// C linkage keeps the names unmangled, so a host can look them up with dlsym; default visibility
// exports them even from a library built with hidden symbols.
#define SERVIDOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

char g_lastError[2048];

// No exception leaves the library: each becomes status 1 and its message.
int guarded(const std::function<void()> &step)
{
    // Cleared on entry, so the message is empty after a step that succeeds.
    g_lastError[0] = '\0';
    try {
        step();
        return 0;
    } catch (const hostdb::HostDbError &e) {
        // The "%s" keeps percent signs in a message literal, and snprintf cuts the text to fit the
        // buffer, terminator included.
        std::snprintf(g_lastError, sizeof g_lastError, "%s", e.message().toUtf8().constData());
    } catch (const std::exception &e) {
        std::snprintf(g_lastError, sizeof g_lastError, "%s", e.what());
    } catch (...) {
        std::snprintf(g_lastError, sizeof g_lastError, "Erro desconhecido.");
    }
    return 1;
}

void requireHandle(const void *handle)
{
    if (!handle)
        throw std::runtime_error("Conexão nula: informe a conexão aberta pelo programa.");
}

QString text(const char *value)
{
    return QString::fromUtf8(value ? value : "");
}

} // namespace

// Opens the session, then sets its company by calling a registered SQL function. If that second
// step fails the session is ended again, so the caller is not left with one that has no company.
SERVIDOR_EXPORT int ServidorDemo_PreparaSqlite(sqlite3 *conexao, const char *pasta, const char *login, int empresa)
{
    return guarded([&] {
        requireHandle(conexao);
        hostdb::prepareSession(conexao, text(pasta), text(login));
        sqlite3_stmt *s = nullptr;
        // The double quotes make the dotted text a single function name. Should preparing fail, s
        // stays null and the step below returns an error code instead of a row.
        sqlite3_prepare_v2(conexao, "SELECT \"TALVO.PKG_TALVO.SET_EMPRESA\"(?)", -1, &s, nullptr);
        sqlite3_bind_int(s, 1, empresa);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) {
            // Read before the session is ended, since further work on the connection can replace
            // its error text.
            const QString message = QString::fromUtf8(sqlite3_errmsg(conexao));
            hostdb::endSession(conexao);
            throw hostdb::HostDbError(QStringLiteral("Empresa da sessão: %1").arg(message));
        }
    });
}

SERVIDOR_EXPORT int ServidorDemo_EncerraSqlite(sqlite3 *conexao)
{
    return guarded([&] {
        requireHandle(conexao);
        hostdb::endSession(conexao);
    });
}

SERVIDOR_EXPORT int ServidorDemo_PreparaPg(pg_conn *conexao, const char *login, int empresa)
{
    return guarded([&] {
        requireHandle(conexao);
        hostpg::prepareSession(conexao, text(login));
        // The company travels as decimal text, 7 as "7", and the cast in the statement gives it
        // its type.
        hostpg::exec(conexao, "SELECT talvo.pkg_talvo_set_empresa($1::NUMERIC)", {QByteArray::number(empresa)},
                     QStringLiteral("Empresa da sessão"));
    });
}

SERVIDOR_EXPORT int ServidorDemo_EncerraPg(pg_conn *conexao)
{
    return guarded([&] {
        requireHandle(conexao);
        hostpg::endSession(conexao);
    });
}

// Stays outside guarded(), which would clear the very message being asked for.
SERVIDOR_EXPORT const char *ServidorDemo_UltimoErro(void)
{
    return g_lastError;
}
