/*
 * Breaks both messages into lines whatever line ending they came with, then joins everything again
 * with a single kind of ending.
 */
#include "TechnicalInfoText.h"

#include <QStringList>

namespace {

QStringList linesOf(const QString &text)
{
    QString normalized = text;
    // The pair must go first: replacing lone CRs before it would turn each CR LF into two breaks
    // and add blank lines.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return normalized.split(u'\n');
}

} // namespace

QString technicalInfoText(const QString &mensagemExibida, const QString &mensagemTecnica)
{
    QStringList lines;
    lines << QStringLiteral("****** Mensagem Exibida ******");
    lines << linesOf(mensagemExibida);
    lines << QString();
    lines << QStringLiteral("****** Mensagem Técnica ******");
    lines << linesOf(mensagemTecnica);
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + QLatin1String("\r\n");
    return text;
}
