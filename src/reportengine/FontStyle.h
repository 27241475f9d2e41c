#pragma once

#include <QHashFunctions>

namespace report {

// A font of a layout item. Every layout prints in Arial, so only the size and style vary.
struct FontStyle
{
    qreal pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontStyle &o) const
    {
        return pointSize == o.pointSize && bold == o.bold && italic == o.italic;
    }
};

inline size_t qHash(const FontStyle &f, size_t seed = 0)
{
    return qHashMulti(seed, f.pointSize, f.bold, f.italic);
}

} // namespace report
