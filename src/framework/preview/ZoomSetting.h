#pragma once

namespace preview {

// How the page viewer chooses its scale: fitted to the viewport or a fixed percentage.
enum class ZoomSetting { zsPageWidth, zsWholePage, zsPercentage };

} // namespace preview
