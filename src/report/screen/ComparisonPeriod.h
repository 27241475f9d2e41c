#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace report {

// The period a summary is set beside: none, the one just before, or the same one a year earlier.
enum class Comparacao { Nenhum = 0, Anterior = 1, AnoAnterior = 2 };

struct ComparisonPeriod
{
    QDate inicial;
    QDate final;

    // A whole month or a whole year is set beside the previous whole month or year (February
    // beside the 31 days of January); any other period beside as many days just before it. A year
    // back keeps whole months whole (29/02 becomes 28/02). Null dates for Nenhum or an invalid period.
    static ComparisonPeriod of(const QDate &inicial, const QDate &final, Comparacao comparacao);

    bool isValid() const { return inicial.isValid() && final.isValid(); }
    // "Comparado com: 01/01/2026 a 31/01/2026", the page header's caption.
    QString caption() const;
};

namespace ComparacaoNames {
// The screen's captions, in the order of the enum: "Nenhum", "Período anterior", "Mesmo período do ano anterior".
QString caption(Comparacao comparacao);
// The batch's words: "nenhum", "anterior", "ano-anterior"; nullopt for any other.
std::optional<Comparacao> fromWord(const QString &word);
} // namespace ComparacaoNames

} // namespace report
