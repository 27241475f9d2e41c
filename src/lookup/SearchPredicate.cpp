/*
 * Turns an operator chosen by the user and a typed word into SQL comparison text plus the value to
 * bind. The word is trimmed first and stays out of the SQL text, while an operator other than the
 * three named ones is written into it as given.
 */
#include "lookup/SearchPredicate.h"

namespace lookup {

QString trimControls(const QString &text)
{
    // Compares by code, so tabs and line breaks go but a non-breaking space (U+00A0) stays. Text
    // made only of blanks ends with begin equal to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

SearchPredicate predicado(const QString &operador, const QString &valor)
{
    const QString value = trimControls(valor);
    const QString placeholder = QLatin1Char(':') + SearchParam;
    const QString percent = QStringLiteral("%");
    // " abc " with "Contendo" binds "%abc%"; an empty word binds "%%", which matches every value
    // that is not null.
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + placeholder, percent + value + percent};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + placeholder, value + percent};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + placeholder, percent + value};
    return {operador + QLatin1Char(' ') + placeholder, value};
}

QStringList operatorsLikeFirst()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")};
}

QStringList operatorsContainsFirst()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")};
}

} // namespace lookup
