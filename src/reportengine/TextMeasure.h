#pragma once

#include "FontStyle.h"

#include <QHash>
#include <QRawFont>
#include <QStringView>

namespace report {

// Widths of report texts in millimetres, measured as the page painter draws them: Arial glyphs with
// their design advances, so a line that fits here fits on screen, paper and PDF alike.
class TextMeasure
{
public:
    qreal widthMm(QStringView text, const FontStyle &style);

private:
    QHash<FontStyle, QRawFont> m_fonts;
};

} // namespace report
