/*
 * Decides from the text alone whether a bound value can be read as a given PostgreSQL type, and
 * rewrites whole numbers in decimal or exponent notation for integer types. Patterns check the
 * notation first; conversions then check range or calendar. Number parsing uses a fixed C locale,
 * so the result does not depend on the user's settings.
 */
#include "PgTypedText.h"

#include "CNumericLocale.h"

#include <QDate>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace db::pg {

namespace {

// The server's own fixed numbers for its built-in types; they must agree with its catalog.
enum Oid : unsigned {
    Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, Float4Oid = 700, Float8Oid = 701, DateOid = 1082,
    TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700,
};

bool integerWithin(const QByteArray &text, long long low, long long high)
{
    static const QRegularExpression integer(QStringLiteral("^[ \\t\\r\\n]*[+-]?\\d+[ \\t\\r\\n]*$"));
    if (!integer.match(QString::fromLatin1(text)).hasMatch())
        return false;
    // The pattern sets no limit on digits, so 99999999999999999999 gets this far and is refused
    // because the conversion overflows.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    return ok && v >= low && v <= high;
}

bool decimal(const QByteArray &text, bool floating)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t\\r\\n]*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?[ \\t\\r\\n]*$"));
    static const QRegularExpression special(QStringLiteral("^[ \\t\\r\\n]*([+-]?(inf|infinity)|nan)[ \\t\\r\\n]*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString s = QString::fromLatin1(text);
    if (special.match(s).hasMatch())
        return true;
    if (!number.match(s).hasMatch())
        return false;
    // For numeric the notation alone decides; no range is checked.
    if (!floating)
        return true;
    errno = 0;
    // A parameter text always has the point: under "pt_BR" strtod would stop at it.
    const double v = strtod_l(text.trimmed().constData(), nullptr, CNumericLocale::c());
    // ERANGE is raised at both ends: 1e400 becomes infinite and is refused, while 1e-400 falls to
    // 0 or near it and is accepted.
    return errno != ERANGE || v == 0 || std::isfinite(v);
}

bool isoDate(const QByteArray &text)
{
    static const QRegularExpression iso(QStringLiteral(
        "^[ \\t\\r\\n]*(\\d{4})-(\\d{2})-(\\d{2})([ T](\\d{2}):(\\d{2})(:(\\d{2})(\\.\\d+)?)?)?[ \\t\\r\\n]*$"));
    const QRegularExpressionMatch m = iso.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return false;
    // The pattern accepts 2023-02-30; the calendar check refuses it.
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        return false;
    if (m.capturedLength(4) == 0)
        return true;
    // Missing seconds convert to 0, so "10:30" passes, while "24:00" does not.
    return m.captured(5).toInt() < 24 && m.captured(6).toInt() < 60 && m.captured(8).toInt() < 60;
}

bool isInteger(unsigned typeOid)
{
    return typeOid == Int2Oid || typeOid == Int4Oid || typeOid == Int8Oid;
}

} // namespace

QByteArray integerNotation(unsigned typeOid, const QByteArray &text)
{
    // Text that is already an integer keeps its exact digits and never goes through a double. The
    // decimal check ensures that strtod_l below reads the whole text.
    if (!isInteger(typeOid) || integerWithin(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
        || !decimal(text, true))
        return text;
    errno = 0;
    const double v = strtod_l(text.trimmed().constData(), nullptr, CNumericLocale::c());
    // Beyond 2^53 a double no longer tells whole numbers apart.
    if (errno == ERANGE || !std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 9007199254740992.0)
        return text;
    // The type's own range is not checked here: "40000.0" for a smallint becomes "40000", which
    // readableAs then refuses.
    return QByteArray::number(static_cast<qint64>(v));
}

bool readableAs(unsigned typeOid, const QByteArray &text)
{
    switch (typeOid) {
    case Int2Oid:
        return integerWithin(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    case Int4Oid:
        return integerWithin(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case Int8Oid:
        return integerWithin(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case NumericOid:
        return decimal(text, false);
    case Float4Oid:
    case Float8Oid:
        return decimal(text, true);
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return isoDate(text);
    default:
        return true;
    }
}

} // namespace db::pg
