#pragma once

#include "GroupBreaks.h"
#include "Layout.h"

#include <QHash>

namespace report {

// The first pass of a two-pass layout: measures, before anything is placed, the height of every
// kept-together group (its header, rows, inner groups and footer), so the second pass can move a
// group whole to the next page instead of cutting it.
class KeptGroupPlanner
{
public:
    KeptGroupPlanner(const Layout &layout, const RowSource &rows, const GroupBreaks &breaks);

    // Height of the kept-together group at `level` that starts at `row`; 0 when none starts there.
    qreal heightAt(int level, int row) const { return m_heights.value(key(level, row), 0.0); }

private:
    static quint64 key(int level, int row) { return (quint64(level) << 32) | quint32(row); }

    QHash<quint64, qreal> m_heights;
};

} // namespace report
