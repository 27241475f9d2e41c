/*
 * Works out the dates a period is compared with, and the captions and words for that choice. A
 * period is first classed as a whole month, a whole year or neither, and the class decides between
 * calendar steps and a plain count of days.
 */
#include "ComparisonPeriod.h"

namespace report {

namespace {

bool wholeMonth(const QDate &inicial, const QDate &final)
{
    return inicial.day() == 1 && final.year() == inicial.year() && final.month() == inicial.month()
           && final.day() == final.daysInMonth();
}

bool wholeYear(const QDate &inicial, const QDate &final)
{
    return inicial == QDate(inicial.year(), 1, 1) && final == QDate(inicial.year(), 12, 31);
}

QDate lastOfMonth(const QDate &first) { return QDate(first.year(), first.month(), first.daysInMonth()); }

} // namespace

ComparisonPeriod ComparisonPeriod::of(const QDate &inicial, const QDate &final, Comparacao comparacao)
{
    if (comparacao == Comparacao::Nenhum || !inicial.isValid() || !final.isValid() || final < inicial)
        return {};
    const bool month = wholeMonth(inicial, final);
    const bool year = wholeYear(inicial, final);
    if (comparacao == Comparacao::AnoAnterior) {
        // Moving the end back a year would miss a leap day: 28/02/2025 becomes 28/02/2024. The end
        // is therefore taken from the length of the earlier month, here 29/02/2024.
        if (month) {
            const QDate first = inicial.addYears(-1);
            return {first, lastOfMonth(first)};
        }
        return {inicial.addYears(-1), final.addYears(-1)};
    }
    if (year)
        return {inicial.addYears(-1), final.addYears(-1)};
    if (month) {
        const QDate first = inicial.addMonths(-1);
        return {first, lastOfMonth(first)};
    }
    // Both ends count: 10/03 to 19/03 is 10 days, set beside 28/02 to 09/03 in a common year.
    const qint64 days = inicial.daysTo(final) + 1;
    return {inicial.addDays(-days), inicial.addDays(-1)};
}

QString ComparisonPeriod::caption() const
{
    if (!isValid())
        return {};
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Comparado com: %1 a %2").arg(inicial.toString(format), final.toString(format));
}

QString ComparacaoNames::caption(Comparacao comparacao)
{
    switch (comparacao) {
    case Comparacao::Anterior:
        return QStringLiteral("Período anterior");
    case Comparacao::AnoAnterior:
        return QStringLiteral("Mesmo período do ano anterior");
    case Comparacao::Nenhum:
        break;
    }
    // Also the answer for a value outside the enum.
    return QStringLiteral("Nenhum");
}

std::optional<Comparacao> ComparacaoNames::fromWord(const QString &word)
{
    if (word == u"nenhum")
        return Comparacao::Nenhum;
    if (word == u"anterior")
        return Comparacao::Anterior;
    if (word == u"ano-anterior")
        return Comparacao::AnoAnterior;
    return std::nullopt;
}

} // namespace report
