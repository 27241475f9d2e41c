#include "SessionValueConversion.h"

#include <QDateTime>
#include <QRegularExpression>

namespace hostdb {

std::optional<QVariant> parseSessionNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:,(\\d+))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m = pattern.match(trimmed);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    const bool negative = m.captured(1) == QLatin1String("-");
    if (m.capturedLength(3) == 0) {
        bool ok = false;
        const qlonglong whole = m.captured(2).toLongLong(&ok);
        if (ok)
            return QVariant(negative ? -whole : whole);
    }
    bool ok = false;
    const QString cLocale = (m.capturedLength(2) ? m.captured(2) : QStringLiteral("0")) + QLatin1Char('.')
                            + (m.capturedLength(3) ? m.captured(3) : QStringLiteral("0"));
    const double value = cLocale.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(negative ? -value : value);
}

std::optional<QString> parseSessionDate(const QString &text)
{
    static const QRegularExpression brazilian(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression stored(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString trimmed = text.trimmed();
    int day = 0, month = 0, year = 0;
    QRegularExpressionMatch m = brazilian.match(trimmed);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else {
        m = stored.match(trimmed);
        if (!m.hasMatch())
            return std::nullopt;
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    const QDate date(year, month, day);
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace hostdb
