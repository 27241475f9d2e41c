#pragma once

#include "dataaccess/Variant.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace report {

// The display formats of the layouts, written as the host platform writes them:
// numbers "#,0.00;-#,0.00" (positive;negative[;zero] sections, ',' groups thousands, '0' a required
// digit) and dates "dd/mm/yyyy hh:nn" ('mm' month, 'nn' minutes, '/' and ':' the locale's separators).
// Separators always come from the locale passed in, normally the one in force.
class DisplayFormat
{
public:
    // NULL prints nothing; an empty pattern prints the value's plain form (dates as the short date).
    static QString format(const db::Variant &value, const QString &pattern, const QLocale &locale = QLocale());
    static QString formatNumber(double value, const QString &pattern, const QLocale &locale = QLocale());
    static QString formatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale = QLocale());

    static bool isDatePattern(const QString &pattern);
};

} // namespace report
