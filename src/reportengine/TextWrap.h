#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>

namespace report {

// Breaks a text into the lines that fit a width: at spaces where it can, inside a word only when the
// word alone is wider than the line; explicit line breaks are kept. `widthOf` measures a piece of
// text in the same unit as `width`. An empty text is one empty line.
QStringList wrapText(const QString &text, qreal width, const std::function<qreal(QStringView)> &widthOf);

} // namespace report
