#include "ChartPalette.h"

#include <array>

namespace report {

ChartPalette::Swatch ChartPalette::series(int index)
{
    // Lightness goes dark, light, middle, … so that neighbours in a stack differ in grey as well.
    static const std::array<Swatch, 5> swatches{{
        {QColor(0x00, 0x72, 0xB2), Hatch::None},     // blue
        {QColor(0xE6, 0x9F, 0x00), Hatch::Backward}, // orange
        {QColor(0x00, 0x9E, 0x73), Hatch::Horizontal}, // bluish green
        {QColor(0xF0, 0xE4, 0x42), Hatch::Forward},  // yellow
        {QColor(0xCC, 0x79, 0xA7), Hatch::Vertical}, // reddish purple
    }};
    return swatches[std::size_t(index) % swatches.size()];
}

} // namespace report
