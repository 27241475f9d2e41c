/*
 * Registers on a SQLite connection the functions that stand for the Oracle server's routines, and
 * implements them. SQLite hands each routine the SessionContext given at registration, which holds
 * the login, the current company, the statements, the remembered lookups and the pending
 * inconsistencies. Routines that read tables bind and step a session statement, reset it, and set
 * either a result or an error. The context is shared by all routines but owned by a single
 * registration. Inconsistencies are queued in memory first and reach their table through a
 * separate call.
 */
#include "ServerRoutines.h"

#include "HostDatabase.h"
#include "PasswordHash.h"
#include "SessionContext.h"
#include "SessionValueConversion.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <initializer_list>
#include <optional>

#include <sqlite3.h>

namespace hostdb {

namespace {

SessionContext *session(sqlite3_context *ctx)
{
    return static_cast<SessionContext *>(sqlite3_user_data(ctx));
}

// A NULL argument gives a null QString, not an empty one; bindOptionalText relies on the
// difference to store NULL again.
QString textOf(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        sqlite3_result_null(ctx);
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else
        sqlite3_result_double(ctx, v.toDouble());
}

// Reads the connection's latest error text, so call it before another SQLite call on `db` can
// replace that text.
void resultDbError(sqlite3_context *ctx, sqlite3 *db)
{
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
}

// Dates arrive as stored text, as a bare day or in the session's format; compared as stored text.
std::optional<QByteArray> dateArgument(sqlite3_value *v)
{
    // nullopt stands for both NULL and text that is no date; callers turn either into a NULL
    // result or a NULL column instead of raising an error.
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    // Fast path for the stored form, which is what queries pass row after row.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        const auto digits = [text](std::initializer_list<int> positions) {
            for (int i : positions)
                if (text[i] < '0' || text[i] > '9')
                    return false;
            return true;
        };
        // The length is tested first, so the fixed positions stay inside the text. "2024-03-15"
        // passes as a bare day; "15/03/2024" has the same length but no '-' at positions 4 and 7,
        // and goes on to parseSessionDate.
        if ((n == 10 || (n == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':'
                         && digits({11, 12, 14, 15, 17, 18})))
            && text[4] == '-' && text[7] == '-' && digits({0, 1, 2, 3, 5, 6, 8, 9})) {
            QByteArray date(text, n);
            // Stored dates carry a time, so a bare day becomes its midnight: a receipt entered at
            // 08:00 that day counts as later in the text comparison.
            if (n == 10)
                date += " 00:00:00";
            return date;
        }
    }
    const std::optional<QString> date = parseSessionDate(textOf(v));
    if (!date)
        return std::nullopt;
    return date->toUtf8();
}

// Steps once and returns column 0 as a number. An invalid variant means no row or a NULL value;
// `failed` alone tells an error from those, so check it first. Text goes through SQLite's
// conversion to double.
QVariant stepScalar(sqlite3_stmt *stmt, bool *failed)
{
    QVariant value;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_INTEGER: value = QVariant(qlonglong(sqlite3_column_int64(stmt, 0))); break;
        case SQLITE_FLOAT: value = QVariant(sqlite3_column_double(stmt, 0)); break;
        case SQLITE_NULL: value = QVariant(); break;
        default: value = QVariant(sqlite3_column_double(stmt, 0)); break;
        }
    }
    *failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    sqlite3_reset(stmt);
    return value;
}

// --- session state -------------------------------------------------------------------------------

void sessionId(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int64(ctx, session(ctx)->sessionId());
}

void user(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray &login = session(ctx)->loginUtf8();
    sqlite3_result_text(ctx, login.constData(), int(login.size()), SQLITE_TRANSIENT);
}

// The local time in the stored date form, so that it compares with date columns as text. The clock
// is read on each call.
void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The company is held as a double; a whole one goes back as an integer, so 12.0 reads as 12 while
// 12.5 stays a double.
void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    const std::optional<double> empresa = session(ctx)->empresa;
    if (!empresa)
        sqlite3_result_null(ctx);
    else if (*empresa == double(qint64(*empresa)))
        sqlite3_result_int64(ctx, qint64(*empresa));
    else
        sqlite3_result_double(ctx, *empresa);
}

// NULL clears the session's company. Text that SQLite itself reads as a number is taken as that
// number, and other text goes through the session's number rules; when those fail too, the call
// errors and the company set before stays.
void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionContext *s = session(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        s->empresa.reset();
    } else {
        const int type = sqlite3_value_numeric_type(argv[0]);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
            const std::optional<QVariant> n = parseSessionNumber(textOf(argv[0]));
            if (!n) {
                sqlite3_result_error(ctx, "ORA-01722: número inválido", -1);
                return;
            }
            s->empresa = n->toDouble();
        } else {
            s->empresa = sqlite3_value_double(argv[0]);
        }
    }
    sqlite3_result_null(ctx);
}

// Changes no setting; it counts the call, so that a caller can see it was made.
void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    ++session(ctx)->nlsCalls;
    sqlite3_result_null(ctx);
}

// Enables a role for the session when the password matches the stored hash. An unknown role and a
// wrong password end in the same ORA-01979 message, and neither touches the list of enabled roles.
void setRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionContext *s = session(ctx);
    const QString role = textOf(argv[0]).trimmed().toUpper();
    const QString password = sqlite3_value_type(argv[1]) == SQLITE_NULL ? QString() : textOf(argv[1]);
    sqlite3_stmt *stmt = s->statement(
        "SELECT SAL, HASH, ITERACOES FROM TALVO.CREDENCIAL WHERE TIPO = 'R' AND NOME = ?1");
    if (!stmt)
        return resultDbError(ctx, s->db());
    const QByteArray roleUtf8 = role.toUtf8();
    sqlite3_bind_text(stmt, 1, roleUtf8.constData(), int(roleUtf8.size()), SQLITE_TRANSIENT);
    bool granted = false;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        PasswordHash stored;
        stored.salt = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        stored.hash = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 1)), sqlite3_column_bytes(stmt, 1));
        stored.iterations = sqlite3_column_int(stmt, 2);
        granted = stored.matches(password);
    }
    sqlite3_reset(stmt);
    if (!granted) {
        // Names the role, never the password that was tried.
        const QByteArray message =
            QStringLiteral("ORA-01979: senha ausente ou inválida para a atribuição '%1'").arg(role).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    if (!s->enabledRoles.contains(role))
        s->enabledRoles.append(role);
    sqlite3_result_null(ctx);
}

// --- value conversions of the staging table ------------------------------------------------------

void sessionNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Looks at the storage type, not the numeric type as setEmpresa does: text goes through the
    // session's number rules even when SQLite could read it as a number.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString text = textOf(argv[0]);
    const std::optional<QVariant> number = parseSessionNumber(text);
    if (!number) {
        const QByteArray message = QStringLiteral("ORA-01722: número inválido: '%1'").arg(text.left(40)).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    resultVariant(ctx, *number);
}

void sessionDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    const std::optional<QString> date = parseSessionDate(text);
    // Unlike in dateArgument, unreadable text raises an error here, so a bad date stops the
    // statement instead of becoming NULL.
    if (!date) {
        const QByteArray message =
            QStringLiteral("ORA-01858: data inválida: '%1' (formato esperado dd/mm/aaaa)").arg(text.left(40)).toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    resultText(ctx, *date);
}

// --- table-reading routines ----------------------------------------------------------------------

void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Answers 1 when the session's login has a row for the company and 0 otherwise, also for NULL.
    // Both answers to a query are remembered in the session's memo; a failed query is not, so the
    // next call tries again.
    SessionContext *s = session(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const QByteArray key = "P|" + QByteArray::number(sqlite3_value_double(argv[0]));
    SessionContext::Memo &memo = s->memo("TALVO");
    if (auto it = memo.constFind(key); it != memo.constEnd())
        return resultVariant(ctx, *it);
    sqlite3_stmt *stmt = s->statement(
        "SELECT 1 FROM TALVO.USUARIO_EMPRESA WHERE USERNAME = ?1 AND CODIGO_EMPRESA = ?2");
    if (!stmt)
        return resultDbError(ctx, s->db());
    // Bound without a copy: the session's login bytes must stay in place while the statement runs.
    sqlite3_bind_text(stmt, 1, s->loginUtf8().constData(), int(s->loginUtf8().size()), SQLITE_STATIC);
    sqlite3_bind_value(stmt, 2, argv[0]);
    bool failed = false;
    const QVariant found = stepScalar(stmt, &failed);
    if (failed)
        return resultDbError(ctx, s->db());
    const QVariant result(qlonglong(found.isValid() ? 1 : 0));
    memo.insert(key, result);
    resultVariant(ctx, result);
}

// The last second of the month of a date as stored ("YYYY-MM-DD HH:MM:SS").
QByteArray endOfMonth(const QByteArray &date)
{
    // Starts from day 1 so that adding a month cannot hit a missing day: "2024-02-10 08:00:00"
    // gives 1 February, then 1 March, then one day back, "2024-02-29 23:59:59".
    const QDate day(date.left(4).toInt(), date.mid(5, 2).toInt(), 1);
    return day.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toLatin1();
}

// The material's receipt history, remembered while the reading query's snapshot holds. A report
// asks for dates within its period, so the first load stops at the end of the month of the date
// asked: a report of a past month never reads the receipts of the months after it. A later date
// loads the rest. Either way the receipts up to any date asked are all there, in entry order.
const MaterialCostHistory *receiptHistory(sqlite3_context *ctx, SessionContext *s, qint64 material,
                                          const QByteArray &date)
{
    QHash<qint64, MaterialCostHistory> &histories = s->costHistories();
    // For example, a first question for 2024-02-10 loads up to 2024-02-29 23:59:59, one for
    // 2024-02-20 is then answered from memory, and one for 2024-03-05 loads everything after
    // February and marks the history complete.
    auto it = histories.find(material);
    if (it != histories.end() && it->holds(date))
        return &*it;
    // An unbound ?2 or ?3 is NULL and switches its limit off, so the statement must arrive here
    // without values left from an earlier run. The binary searches in MaterialCostHistory depend
    // on the ORDER BY.
    sqlite3_stmt *stmt = s->statement(
        "SELECT N.DATA_ENTRADA, N.CODIGO_EMPRESA, I.QUANTIDADE, I.VALOR_UNITARIO, I.CODIGO_ALMOXARIFADO"
        "  FROM TALVO_MAT.ITEM_ENTRADA I"
        "  JOIN TALVO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
        " WHERE I.CODIGO_MATERIAL = ?1 AND N.DATA_ENTRADA IS NOT NULL"
        "   AND (?2 IS NULL OR N.DATA_ENTRADA > ?2) AND (?3 IS NULL OR N.DATA_ENTRADA <= ?3)"
        " ORDER BY N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, I.SEQUENCIAL_ITEM");
    if (!stmt) {
        resultDbError(ctx, s->db());
        return nullptr;
    }
    const bool first = it == histories.end();
    if (first)
        it = histories.insert(material, MaterialCostHistory());
    // The first load includes its limit and the second starts strictly after it, so no receipt is
    // read twice or lost between them.
    const QByteArray after = it->heldThrough();
    const QByteArray through = first ? endOfMonth(date) : QByteArray();
    sqlite3_bind_int64(stmt, 1, material);
    if (!first)
        sqlite3_bind_text(stmt, 2, after.constData(), int(after.size()), SQLITE_STATIC);
    if (first)
        sqlite3_bind_text(stmt, 3, through.constData(), int(through.size()), SQLITE_STATIC);
    if (!it->append(stmt)) {
        // A failed load may have added part of the rows; dropping the whole history makes the next
        // call start afresh instead of answering from a partial one.
        histories.erase(it);
        resultDbError(ctx, s->db());
        return nullptr;
    }
    if (first)
        it->setHeldThrough(through);
    else
        it->setComplete();
    // Points into the session's hash, so it must be used before that hash changes; the callers
    // read it at once and do not keep it.
    return &*it;
}

void resultOptional(sqlite3_context *ctx, const std::optional<double> &value)
{
    if (value)
        sqlite3_result_double(ctx, *value);
    else
        sqlite3_result_null(ctx);
}

// Unit value of the material's receipt item whose note has the latest entry date up to the date
// (ties: the latest note); company and warehouse restrict when not 0.
void valorUltimaEntrada(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    SessionContext *s = session(ctx);
    const std::optional<QByteArray> date = dateArgument(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !date) {
        sqlite3_result_null(ctx);
        return;
    }
    // A NULL company or warehouse restricts to nothing, as the host's server compares it: no entry.
    if ((argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL) || (argc > 3 && sqlite3_value_type(argv[3]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 material = sqlite3_value_int64(argv[0]);
    const qint64 empresa = argc > 2 ? sqlite3_value_int64(argv[2]) : 0;
    const qint64 almoxarifado = argc > 3 ? sqlite3_value_int64(argv[3]) : 0;
    // On nullptr the error is already set on `ctx`, and setting a result here would replace it.
    if (const MaterialCostHistory *history = receiptHistory(ctx, s, material, *date))
        resultOptional(ctx, history->lastEntryValue(*date, empresa, almoxarifado));
}

// Quantity-weighted average unit value of the material's receipts up to the date, in the company
// (0 = any).
void custoMedio(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Works on the same histories as valorUltimaEntrada, so receipts loaded for one routine serve
    // the other.
    SessionContext *s = session(ctx);
    const std::optional<QByteArray> date = dateArgument(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !date) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL) { // no company: nothing to average, as on the host's server
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 material = sqlite3_value_int64(argv[0]);
    const qint64 empresa = sqlite3_value_int64(argv[2]);
    if (const MaterialCostHistory *history = receiptHistory(ctx, s, material, *date))
        resultOptional(ctx, history->averageCost(*date, empresa));
}

// --- error handling package ----------------------------------------------------------------------

// The registered text of a server error code ("ORA-01722"), empty when the code has none.
std::optional<QString> textOfCode(SessionContext *s, const QString &code)
{
    // nullopt means the lookup itself failed; a code with no registered text gives an empty
    // string, and mensagemErro treats the two differently.
    sqlite3_stmt *stmt = s->statement("SELECT MENSAGEM FROM TALVO.MENSAGEM_ERRO WHERE CODIGO_ERRO = ?1");
    if (!stmt)
        return std::nullopt;
    const QByteArray utf8 = code.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    QString text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return text;
}

// The registered text of a failure the stand-in reports in its own words ("no such table: X"), with
// what follows the colon in place of %1; empty when none is registered.
std::optional<QString> textOfServerMessage(SessionContext *s, const QString &message)
{
    // Matches the message whole or as far as a colon, the longest entry first, so a more specific
    // one wins over a shorter one that also fits.
    sqlite3_stmt *stmt = s->statement(
        "SELECT TRECHO, MENSAGEM FROM TALVO.MENSAGEM_ERRO_TEXTO"
        " WHERE ?1 = TRECHO OR substr(?1, 1, length(TRECHO) + 1) = TRECHO || ':'"
        " ORDER BY length(TRECHO) DESC LIMIT 1");
    if (!stmt)
        return std::nullopt;
    const QString trimmed = message.trimmed();
    const QByteArray utf8 = trimmed.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    QString text;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const QString trecho = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        // With TRECHO "no such table" and the message "no such table: X", the cut at 13 + 1 skips
        // the colon and leaves "X" once trimmed. A message equal to TRECHO puts nothing in place
        // of %1.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(trimmed.mid(trecho.size() + 1).trimmed());
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return std::nullopt;
    return text;
}

// Turns a failure message into the text shown to the user: the registered text of its server error
// code, or of the stand-in's own wording of the failure; an application error (ORA-20000 to
// ORA-20999) shows its own text after the code; any other message comes back unchanged.
void mensagemErro(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionContext *s = session(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString message = textOf(argv[0]);
    static const QRegularExpression codePattern(QStringLiteral("(ORA-(\\d{5})):\\s*"));
    const QRegularExpressionMatch m = codePattern.match(message);
    // A message with a code is looked up by that code alone, one without by its wording.
    // Registered text wins even over the own text of an application error.
    const std::optional<QString> registered =
        m.hasMatch() ? textOfCode(s, m.captured(1)) : textOfServerMessage(s, message);
    if (!registered)
        return resultDbError(ctx, s->db());
    if (!registered->isEmpty())
        return resultText(ctx, *registered);
    const int code = m.hasMatch() ? m.captured(2).toInt() : 0;
    // For "ORA-20001: Saldo baixo" followed by a line "ORA-06512: ...", the match ends after 11
    // characters and the part before the next code is "Saldo baixo".
    if (code >= 20000 && code <= 20999) {
        // Only the raised text: the call stack lines that follow it mean nothing to the user.
        const QString own = message.mid(m.capturedEnd())
                                .section(QRegularExpression(QStringLiteral("\\n?ORA-\\d{5}")), 0, 0)
                                .trimmed();
        return resultText(ctx, own);
    }
    resultText(ctx, message);
}

// Queues the entry in the session; gravaInconsistencia writes it. A NULL company stays an invalid
// variant, and a missing or unreadable date a null string, so that both are stored as NULL.
void registraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    PendingInconsistency p;
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        p.codigoEmpresa = qlonglong(sqlite3_value_int64(argv[0]));
    const std::optional<QByteArray> date = dateArgument(argv[1]);
    p.data = date ? QString::fromUtf8(*date) : QString();
    p.chave = textOf(argv[2]);
    p.especie = textOf(argv[3]);
    p.documento = textOf(argv[4]);
    p.descricaoErro = textOf(argv[5]);
    session(ctx)->pendingInconsistencies.append(p);
    sqlite3_result_null(ctx);
}

// Null strings are stored as NULL, empty ones as empty text. SQLite copies the bytes, since the
// converted buffer is a temporary.
void bindOptionalText(sqlite3_stmt *stmt, int index, const QString &text)
{
    if (text.isNull())
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_text(stmt, index, text.toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// Records the session's pending inconsistencies where its viewer reads them; another session's
// rows are never touched.
void gravaInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Writes the entries in the order they were queued and leaves the queue filled;
    // zeraInconsistencia empties it, so calling this again before that goes through the same
    // entries once more.
    SessionContext *s = session(ctx);
    sqlite3_stmt *stmt = s->statement(
        "INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO"
        " (SESSAO, CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?7, ?1, ?2, ?3, ?4, ?5, ?6)");
    if (!stmt)
        return resultDbError(ctx, s->db());
    for (const PendingInconsistency &p : std::as_const(s->pendingInconsistencies)) {
        // A statement that has run must be reset before it takes new bindings; all seven are bound
        // anew each round, so nothing carries over from the entry before.
        sqlite3_reset(stmt);
        if (p.codigoEmpresa.isValid())
            sqlite3_bind_int64(stmt, 1, p.codigoEmpresa.toLongLong());
        else
            sqlite3_bind_null(stmt, 1);
        bindOptionalText(stmt, 2, p.data);
        bindOptionalText(stmt, 3, p.chave);
        bindOptionalText(stmt, 4, p.especie);
        bindOptionalText(stmt, 5, p.documento);
        bindOptionalText(stmt, 6, p.descricaoErro);
        sqlite3_bind_int64(stmt, 7, s->sessionId());
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            sqlite3_reset(stmt);
            return resultDbError(ctx, s->db());
        }
    }
    sqlite3_reset(stmt);
    sqlite3_result_null(ctx);
}

// Empties the queue in memory; rows already written stay in the table.
void zeraInconsistencia(sqlite3_context *ctx, int, sqlite3_value **)
{
    session(ctx)->pendingInconsistencies.clear();
    sqlite3_result_null(ctx);
}

// Called by SQLite when it drops TALVO_SESSAO_ID, at the latest when the connection is finally
// closed.
void destroyContext(void *p)
{
    delete static_cast<SessionContext *>(p);
}

struct Routine
{
    const char *name;
    int argc;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    int flags;
};

} // namespace

// Takes over `context`. Call it once per connection: registering TALVO_SESSAO_ID again destroys
// the earlier context while the other routines still point to it.
void registerServerRoutines(sqlite3 *db, SessionContext *context)
{
    // Used inside the staging view and its triggers, hence innocuous; the session id is the one
    // function that owns the context.
    const int innocuous = SQLITE_INNOCUOUS;
    const int owner = sqlite3_create_function_v2(db, "TALVO_SESSAO_ID", 0, SQLITE_UTF8 | innocuous, context,
                                                 sessionId, nullptr, nullptr, destroyContext);
    // SQLite runs the destructor even when this registration fails, so the context is already gone
    // here and the caller must not delete it.
    if (owner != SQLITE_OK)
        throw HostDbError(QStringLiteral("Não foi possível registrar as rotinas do servidor: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(db))));

    // Each dotted name is one SQLite function name, not a schema path, so the SQL that reaches
    // SQLite has to quote it. None is flagged deterministic, so SQLite does not assume that equal
    // arguments give equal results; many answers depend on the session, the clock or table
    // contents.
    static const Routine routines[] = {
        {"TALVO_SESSAO_NUMERO", 1, sessionNumber, SQLITE_INNOCUOUS},
        {"TALVO_SESSAO_DATA", 1, sessionDate, SQLITE_INNOCUOUS},
        {"USER", 0, user, 0},
        {"SYSDATE", 0, sysdate, 0},
        {"TALVO.PKG_TALVO.GET_EMPRESA", 0, getEmpresa, 0},
        {"TALVO.PKG_TALVO.SET_EMPRESA", 1, setEmpresa, 0},
        {"TALVO.SET_NLS_PARAMETERS", 0, setNlsParameters, 0},
        {"TALVO.SET_ROLE", 2, setRole, 0},
        {"TALVO.PERMISSAO_EMPRESA", 1, permissaoEmpresa, 0},
        {"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA", 2, valorUltimaEntrada, 0},
        {"TALVO_MAT.F_VALOR_ULTIMA_ENTRADA", 5, valorUltimaEntrada, 0},
        {"TALVO_MAT.CUSTO_MEDIO", 3, custoMedio, 0},
        {"TALVO.PKG_ERRO.MENSAGEM_ERRO", 1, mensagemErro, 0},
        // With a server's failure class as well, which SQLite never gives: the message alone counts.
        {"TALVO.PKG_ERRO.MENSAGEM_ERRO", 2, mensagemErro, 0},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", 6, registraInconsistencia, 0},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, gravaInconsistencia, 0},
        {"TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, zeraInconsistencia, 0},
    };
    for (const Routine &r : routines) {
        if (sqlite3_create_function_v2(db, r.name, r.argc, SQLITE_UTF8 | r.flags, context, r.fn, nullptr, nullptr,
                                       nullptr)
            != SQLITE_OK)
            throw HostDbError(QStringLiteral("Não foi possível registrar a rotina %1: %2")
                                  .arg(QString::fromUtf8(r.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

} // namespace hostdb
