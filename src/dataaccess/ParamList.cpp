/*
 * Keeps connection parameters as plain text lines and searches them from the top on each call,
 * with no index beside them. Names match without regard to case.
 */
#include "ParamList.h"

#include <QRegularExpression>

namespace db {

namespace {
QString lineName(const QString &line)
{
    // Only the first '=' separates: "options=a=b" has the name "options" and the value "a=b". A
    // line without '=' is all name.
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}
} // namespace

ParamList ParamList::fromText(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!line.isEmpty())
            lines << line;
    return ParamList(lines);
}

std::optional<QString> ParamList::value(const QString &name) const
{
    for (const QString &line : m_lines) {
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            // A name without '=' gives an empty string, not nullopt, so valueOr() does not use its
            // fallback for it.
            const int eq = line.indexOf(QLatin1Char('='));
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return std::nullopt;
}

QString ParamList::valueOr(const QString &name, const QString &fallback) const
{
    return value(name).value_or(fallback);
}

void ParamList::set(const QString &name, const QString &value)
{
    for (QString &line : m_lines) {
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            // The line keeps its place but takes the caller's spelling of the name.
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    m_lines << name + QLatin1Char('=') + value;
}

} // namespace db
