/*
 * Builds the two sides of a case-aware comparison: caseValue converts the typed word,
 * columnExpression wraps the quoted column. Both must be given the same option, or an upper-cased
 * word would be compared with an unconverted column.
 */
#include "lookup/SearchCase.h"

namespace lookup {

QString caseValue(const QString &typed, SearchCase option)
{
    switch (option) {
    case SearchCase::Maiusculas:
        return typed.toUpper();
    case SearchCase::Minusculas:
        return typed.toLower();
    case SearchCase::Identico:
        break;
    }
    return typed;
}

QString quotedName(const QString &fieldName)
{
    // A field named A"B becomes "A""B"; undoubled, the inner mark would end the identifier early.
    QString inner = fieldName;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString columnExpression(const QString &fieldName, SearchCase option)
{
    const QString quoted = quotedName(fieldName);
    switch (option) {
    case SearchCase::Maiusculas:
        return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case SearchCase::Minusculas:
        return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case SearchCase::Identico:
        break;
    }
    return quoted;
}

} // namespace lookup
