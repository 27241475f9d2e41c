#pragma once

namespace report {

// One place where a searched text occurs: a stretch of one display text.
struct TextMatch
{
    int page = 0; // from 0
    int text = 0; // index into the page's texts
    int start = 0;
    int length = 0;
};

} // namespace report
