#include "OracleFunctions.h"

#include "DecimalArithmetic.h"

#include "HostDatabase.h"
#include "SessionValueConversion.h"

#include <QCollator>
#include <QDate>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace hostdb {

namespace {

// NVL(a, b): b when a is NULL.
void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL ? argv[0] : argv[1]);
}

bool sameValue(sqlite3_value *a, sqlite3_value *b)
{
    const int ta = sqlite3_value_numeric_type(a);
    const int tb = sqlite3_value_numeric_type(b);
    // Oracle's DECODE treats two NULLs as equal.
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return ta == tb;
    const bool numericA = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool numericB = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (numericA && numericB)
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    if (numericA != numericB)
        return false;
    const int na = sqlite3_value_bytes(a);
    const int nb = sqlite3_value_bytes(b);
    return na == nb && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(na)) == 0;
}

// DECODE(expr, search1, result1, ..., [default]).
void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: argumentos insuficientes para a função DECODE", -1);
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (sameValue(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

bool looksLikeDateText(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return sqlite3_value_bytes(v) >= 10 && text[4] == '-' && text[7] == '-';
}

// TRUNC(date) → midnight of that day, TRUNC(date, 'MM') → of the first of its month;
// TRUNC(number [, places]) → truncated toward zero.
void trunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (looksLikeDateText(argv[0])) {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        QByteArray day(text, 10);
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT
            && QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))).toUpper() == "MM")
            day.replace(8, 2, "01");
        day += " 00:00:00";
        sqlite3_result_text(ctx, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        return;
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_INTEGER && (argc < 2 || sqlite3_value_int(argv[1]) >= 0)) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        sqlite3_result_error(ctx, "ORA-01722: número inválido", -1);
        return;
    }
    const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double scale = std::pow(10.0, places);
    const double value = std::trunc(sqlite3_value_double(argv[0]) * scale) / scale;
    if (places <= 0 && std::fabs(value) < 9.0e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(value));
    else
        sqlite3_result_double(ctx, value);
}

// TO_NUMBER(text): read with the session's pt-BR settings; numbers pass through.
void toNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    default:
        break;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const std::optional<QVariant> number = parseSessionNumber(text);
    if (!number) {
        sqlite3_result_error(ctx, "ORA-01722: número inválido", -1);
        return;
    }
    if (number->typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, number->toLongLong());
    else
        sqlite3_result_double(ctx, number->toDouble());
}

// UPPER(text) and LOWER(text) change the case of every letter, accented ones included, as the
// host's server does with its national character set; SQLite's own change only A to Z. Numbers and
// dates are changed as their text. ASCII and the accented letters of Portuguese (two-byte UTF-8
// sequences starting with 0xC3) are changed byte by byte, since the lookups apply these to every
// row they search; any other text goes through QString.
template <bool ToUpper>
bool changeCaseBytes(const unsigned char *in, int size, unsigned char *out)
{
    for (int i = 0; i < size; ++i) {
        const unsigned char c = in[i];
        if (c < 0x80) {
            if (ToUpper)
                out[i] = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
            else
                out[i] = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
            continue;
        }
        if (c != 0xC3 || i + 1 >= size)
            return false;
        // U+00C0 to U+00FE: upper and lower case differ by 0x20, except for × (D7) and ÷ (F7).
        const unsigned char next = in[i + 1];
        out[i] = c;
        if (ToUpper)
            out[i + 1] = (next >= 0xA0 && next <= 0xBE && next != 0xB7) ? next - 0x20 : next;
        else
            out[i + 1] = (next >= 0x80 && next <= 0x9E && next != 0x97) ? next + 0x20 : next;
        if (ToUpper && next == 0xBF) // ÿ has its capital outside the range
            return false;
        ++i;
    }
    return true;
}

template <bool ToUpper>
void changeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    auto *out = static_cast<unsigned char *>(sqlite3_malloc(size + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (changeCaseBytes<ToUpper>(text, size, out)) {
        out[size] = 0;
        sqlite3_result_text(ctx, reinterpret_cast<char *>(out), size, sqlite3_free);
        return;
    }
    sqlite3_free(out);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(text), size);
    const QByteArray changed = (ToUpper ? value.toUpper() : value.toLower()).toUtf8();
    sqlite3_result_text(ctx, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
}

// SUM and ROUND as the host's decimal server computes them (see DecimalArithmetic.h).
// SQLite aligns an aggregate's context to 8 bytes, a DecimalSum wants 16 (its 128-bit sum): it is
// copied in and out rather than used in place. A fresh context is zeroed memory: a DecimalSum that has
// seen nothing.
static_assert(std::is_trivially_copyable_v<DecimalSum>);

void decimalSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    void *context = sqlite3_aggregate_context(ctx, sizeof(DecimalSum));
    if (!context) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    DecimalSum sum;
    std::memcpy(static_cast<void *>(&sum), context, sizeof sum);
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        sum.add(static_cast<int64_t>(sqlite3_value_int64(argv[0])));
        break;
    default:
        sum.add(sqlite3_value_double(argv[0]));
    }
    std::memcpy(context, static_cast<const void *>(&sum), sizeof sum);
}

void decimalSumFinal(sqlite3_context *ctx)
{
    const void *context = sqlite3_aggregate_context(ctx, 0);
    DecimalSum sum;
    if (context)
        std::memcpy(static_cast<void *>(&sum), context, sizeof sum);
    if (sum.empty())
        sqlite3_result_null(ctx);
    else if (!sum.whole())
        sqlite3_result_double(ctx, sum.value());
    else if (sum.wholeFits())
        sqlite3_result_int64(ctx, sum.wholeValue());
    else
        sqlite3_result_error(ctx, "integer overflow", -1);
}

void decimalRoundOf(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int places = argc > 1 ? std::clamp(sqlite3_value_int(argv[1]), 0, 30) : 0;
    sqlite3_result_double(ctx, decimalRound(sqlite3_value_double(argv[0]), places));
}

void define(sqlite3 *db, const char *name, int argc, void (*fn)(sqlite3_context *, int, sqlite3_value **),
            int flags)
{
    if (sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | flags, nullptr, fn, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw HostDbError(QStringLiteral("Não foi possível registrar a função %1: %2")
                              .arg(QString::fromUtf8(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

// The server's linguistic order for its Brazilian users: letters first, then accents, then case,
// so "Óculos" sorts among the O's and "da Fazenda" before "Obra".
int westEuropean(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    thread_local const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return collator.compare(QString::fromUtf8(static_cast<const char *>(left), leftSize),
                            QString::fromUtf8(static_cast<const char *>(right), rightSize));
}

} // namespace

void registerOracleFunctions(sqlite3 *db)
{
    if (sqlite3_create_collation_v2(db, "WEST_EUROPEAN", SQLITE_UTF8, nullptr, westEuropean, nullptr) != SQLITE_OK)
        throw HostDbError(QStringLiteral("Não foi possível registrar a ordenação WEST_EUROPEAN: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(db))));
    const int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    define(db, "NVL", 2, nvl, pure);
    define(db, "DECODE", -1, decode, pure);
    define(db, "TRUNC", 1, trunc, pure);
    define(db, "TRUNC", 2, trunc, pure);
    define(db, "TO_NUMBER", 1, toNumber, pure);
    define(db, "UPPER", 1, changeCase<true>, pure);
    define(db, "LOWER", 1, changeCase<false>, pure);
    define(db, "ROUND", 1, decimalRoundOf, pure);
    define(db, "ROUND", 2, decimalRoundOf, pure);
    if (sqlite3_create_function_v2(db, "SUM", 1, SQLITE_UTF8 | pure, nullptr, nullptr, decimalSumStep, decimalSumFinal,
                                   nullptr)
        != SQLITE_OK)
        throw HostDbError(QStringLiteral("Não foi possível registrar a função SUM: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace hostdb
