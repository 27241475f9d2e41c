/*
 * Finds which body band lies under a point of a laid-out page and reads the values that identify
 * its row or group. bandAt chooses the band, then hit asks keyColumns which columns matter and
 * reads them from the printed rows. Nothing is kept between calls.
 */
#include "BandHitTest.h"

namespace report {

std::optional<PlacedBand> BandHitTest::bandAt(const QVector<PlacedBand> &bands, const Layout &layout, QPointF pointMm)
{
    if (pointMm.x() < layout.marginMm || pointMm.x() > layout.pageSizeMm.width() - layout.marginMm)
        return std::nullopt;
    for (const PlacedBand &placed : bands) {
        if (placed.band.kind == BandRef::Kind::PageHeader || placed.band.kind == BandRef::Kind::PageFooter)
            continue;
        if (placed.heightMm > 0 && placed.contains(pointMm.y()))
            return placed;
    }
    return std::nullopt;
}

QStringList BandHitTest::keyColumns(const Layout &layout, BandRef band)
{
    QStringList columns;
    int levels = 0;
    switch (band.kind) {
    case BandRef::Kind::GroupHeader:
    case BandRef::Kind::GroupFooter:
        levels = band.group + 1;
        break;
    case BandRef::Kind::Detail:
        levels = int(layout.groups.size());
        break;
    default:
        return columns;
    }
    // For group 1 levels is 2, giving the break fields of groups 0 and 1, outermost first.
    for (int level = 0; level < levels && level < layout.groups.size(); ++level)
        columns << layout.groups[level].breakField;
    // A key column that is already a break field, whatever its case, is not listed twice.
    if (band.kind == BandRef::Kind::Detail)
        for (const QString &column : layout.merge.key)
            if (!columns.contains(column, Qt::CaseInsensitive))
                columns << column;
    return columns;
}

BandHit BandHitTest::hit(const PlacedBand &placed, const Layout &layout, const RowSource &rows)
{
    BandHit hit;
    hit.band = placed.band;
    hit.row = placed.row;
    hit.rectMm = QRectF(layout.marginMm, placed.topMm, layout.printableWidth(), placed.heightMm);
    // Without a valid row the hit still carries its band and rectangle, but no keys.
    if (placed.row < 0 || placed.row >= rows.rowCount())
        return hit;
    for (const QString &column : keyColumns(layout, placed.band)) {
        const int index = rows.columnIndex(column);
        // A column the rows lack keeps its name with an empty value.
        hit.keys.append({column, index < 0 ? db::Variant() : rows.value(placed.row, index)});
    }
    return hit;
}

} // namespace report
