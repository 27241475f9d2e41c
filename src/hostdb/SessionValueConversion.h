#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// Converts the texts that clients bind into stored values the way the session's pt-BR settings
// read them: numbers with a decimal comma, dates as "dd/mm/yyyy" with an optional time.
namespace hostdb {

// "12", "-3,25", "1,5" → the number (qlonglong when whole, double otherwise); nullopt when the
// text is not a number in that form (group separators are refused, as Oracle's TO_NUMBER does).
std::optional<QVariant> parseSessionNumber(const QString &text);

// "dd/mm/yyyy", "dd/mm/yyyy hh:mm" or "dd/mm/yyyy hh:mm:ss", and the stored form
// "yyyy-MM-dd[ HH:mm:ss]" → "yyyy-MM-dd HH:mm:ss"; nullopt when the text is not a valid date.
std::optional<QString> parseSessionDate(const QString &text);

} // namespace hostdb
