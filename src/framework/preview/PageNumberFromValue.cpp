#include "PageNumberFromValue.h"

#include <QLocale>
#include <QString>

#include <stdexcept>

namespace preview {

int pageNumberFromValue(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fixed notation: the shortest general form writes a round 100000 as "1E+05", which is a whole
    // page number all the same.
    const QString text = locale.toString(value, 'f', QLocale::FloatingPointShortest);
    bool ok = false;
    const int page = locale.toInt(text, &ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número inteiro válido.").arg(text).toStdString());
    return page;
}

} // namespace preview
