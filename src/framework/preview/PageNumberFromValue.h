#pragma once

namespace preview {

// The page a page box's value asks for: the value's shortest decimal text read as an integer.
// Throws when that text is no whole number within the integer range (a pasted "2,5" or 1e20).
int pageNumberFromValue(double value);

} // namespace preview
