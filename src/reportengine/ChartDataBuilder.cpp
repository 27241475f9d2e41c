#include "ChartDataBuilder.h"

#include "ComparedRowSource.h"
#include "GroupBreaks.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace report {

namespace {

// Every layout totals the movements' value; the period is the run's. A movement counts in the
// month of its own date, the one the period is tested on (the entry date is that of the stock
// ledger, which a movement may lack or have in another month); rows without it, by entry date.
const QString valueColumn = QStringLiteral("VALOR");
const QString monthColumn = QStringLiteral("MES_MOVIMENTO");
const QString dateColumn = QStringLiteral("DATA_ENTRADA");
const QString periodStartColumn = QStringLiteral("P_DATA_INICIAL");
const QString periodEndColumn = QStringLiteral("P_DATA_FINAL");

struct GroupSum
{
    QString label;
    double value = 0;
    int firstRow = 0;
    QVector<double> months;
};

QString captionText(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

const LayoutItem *firstItem(const LayoutBand &band, LayoutItem::Kind kind)
{
    for (const LayoutItem &item : band.items)
        if (item.kind == kind)
            return &item;
    return nullptr;
}

int monthKey(const QDate &d) { return d.year() * 12 + d.month() - 1; }

QDate monthOfKey(int key) { return QDate(key / 12, key % 12 + 1, 1); }

} // namespace

QString ChartDataBuilder::othersLabel(int count) { return QStringLiteral("Demais (%1)").arg(count); }

ChartDataBuilder::Columns ChartDataBuilder::columnsFor(const Layout &layout)
{
    Columns c;
    if (!layout.groups.isEmpty()) {
        const LayoutGroup &group = layout.groups.first();
        c.key = group.breakField;
        const LayoutItem *field = firstItem(group.header, LayoutItem::Kind::Field);
        c.label = field ? field->name : c.key;
        if (const LayoutItem *caption = firstItem(group.header, LayoutItem::Kind::Text))
            c.subject = captionText(caption->text);
    } else if (const LayoutItem *field = firstItem(layout.detail, LayoutItem::Kind::Field)) {
        c.key = c.label = field->name;
        // The column's caption sits in the page header above the field.
        qreal nearest = 3;
        for (const LayoutItem &item : layout.pageHeader.items) {
            const qreal distance = std::abs(item.box.left() - field->box.left());
            if (item.kind == LayoutItem::Kind::Text && distance < nearest) {
                nearest = distance;
                c.subject = captionText(item.text);
            }
        }
    }
    if (c.subject.isEmpty() && !c.key.isEmpty())
        c.subject = QStringLiteral("Grupo");
    return c;
}

ChartData ChartDataBuilder::build(const Layout &layout, const RowSource &source)
{
    // Beside another period the charts still count the period's own rows, dated one by one.
    const auto *compared = dynamic_cast<const ComparedRowSource *>(&source);
    const RowSource &rows = compared ? compared->periodRows() : source;
    ChartData data;
    const Columns columns = columnsFor(layout);
    data.subject = columns.subject;
    const int keyColumn = rows.columnIndex(columns.key);
    const int labelColumn = rows.columnIndex(columns.label);
    const int value = rows.columnIndex(valueColumn);
    const int month = rows.columnIndex(monthColumn);
    const int date = month >= 0 ? month : rows.columnIndex(dateColumn);
    const int rowCount = rows.rowCount();
    if (rowCount == 0 || value < 0)
        return data;

    // The months of the period the report asked for, else of the dates its rows carry.
    int firstMonth = 0;
    int lastMonth = -1;
    const int periodStart = rows.columnIndex(periodStartColumn);
    const int periodEnd = rows.columnIndex(periodEndColumn);
    if (periodStart >= 0 && periodEnd >= 0 && !rows.value(0, periodStart).isNull()
        && !rows.value(0, periodEnd).isNull()) {
        firstMonth = monthKey(rows.value(0, periodStart).toDate());
        lastMonth = monthKey(rows.value(0, periodEnd).toDate());
    } else if (date >= 0) {
        for (int row = 0; row < rowCount; ++row) {
            const db::Variant d = rows.value(row, date);
            if (d.isNull())
                continue;
            const int key = monthKey(d.toDate());
            firstMonth = lastMonth < firstMonth ? key : std::min(firstMonth, key);
            lastMonth = std::max(lastMonth, key);
        }
    }
    const int monthCount = date >= 0 && lastMonth >= firstMonth ? lastMonth - firstMonth + 1 : 0;
    for (int m = 0; m < monthCount; ++m)
        data.months.append(monthOfKey(firstMonth + m));

    // One pass over the rows; a group starts where the pages start it.
    QVector<GroupSum> groups;
    db::Variant previousKey;
    db::Variant previousDate;
    int previousMonth = 0;
    for (int row = 0; row < rowCount; ++row) {
        const db::Variant key = keyColumn >= 0 ? rows.value(row, keyColumn) : db::Variant();
        if (row == 0 || !GroupBreaks::sameBreakValue(previousKey, key)) {
            GroupSum g;
            g.firstRow = row;
            g.label = labelColumn >= 0 ? rows.value(row, labelColumn).toString() : QString();
            if (g.label.isEmpty())
                g.label = key.toString();
            g.months.resize(monthCount);
            groups.append(std::move(g));
            previousKey = key;
        }
        const double v = rows.value(row, value).toDouble();
        GroupSum &g = groups.last();
        g.value += v;
        data.total += v;
        if (monthCount > 1) {
            // Rows come mostly in date order within a group: the month of the row before is reused.
            const db::Variant d = rows.value(row, date);
            if (row == 0 || !(d == previousDate)) {
                previousDate = d;
                // A row without a date, or outside the period, counts in the nearest month, so the
                // months always add up to the total.
                previousMonth = d.isNull() ? 0 : std::clamp(monthKey(d.toDate()) - firstMonth, 0, monthCount - 1);
            }
            g.months[previousMonth] += v;
        } else if (monthCount == 1) {
            g.months[0] += v; // one month: no date to read
        }
    }
    data.groupCount = int(groups.size());

    // Beside another period: each group's value there, from the lines that print it.
    QVector<double> earlier;
    if (compared) {
        const int lineKey = compared->columnIndex(columns.key);
        const int lineEarlier = compared->earlierColumn();
        QHash<QString, double> byKey;
        for (int line = 0; line < compared->rowCount(); ++line) {
            const db::Variant key = lineKey >= 0 ? compared->value(line, lineKey) : db::Variant();
            byKey[key.isNumber() ? QString::number(key.toDouble(), 'g', 17) : key.toString()] +=
                compared->value(line, lineEarlier).toDouble();
        }
        for (const GroupSum &g : groups) {
            const db::Variant key = keyColumn >= 0 ? rows.value(g.firstRow, keyColumn) : db::Variant();
            earlier.append(byKey.value(key.isNumber() ? QString::number(key.toDouble(), 'g', 17) : key.toString()));
        }
    }

    // Largest first; equal values keep the report's order.
    QVector<int> order(groups.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return groups[a].value > groups[b].value; });

    const int shown = int(groups.size()) > topBars ? topBars : int(groups.size());
    for (int i = 0; i < shown; ++i) {
        const GroupSum &g = groups[order[i]];
        ChartBar bar;
        bar.label = g.label;
        bar.value = g.value;
        bar.group = order[i];
        bar.firstRow = g.firstRow;
        if (compared)
            bar.earlier = earlier[order[i]];
        data.bars.append(bar);
    }
    if (shown < groups.size()) {
        ChartBar rest;
        rest.others = int(groups.size()) - shown;
        rest.label = othersLabel(rest.others);
        for (int i = shown; i < groups.size(); ++i)
            rest.value += groups[order[i]].value;
        if (compared) {
            rest.earlier = 0.0;
            for (int i = shown; i < groups.size(); ++i)
                *rest.earlier += earlier[order[i]];
        }
        data.bars.append(rest);
    }
    double cumulative = 0;
    for (ChartBar &bar : data.bars) {
        bar.share = data.total != 0 ? bar.value / data.total : 0;
        cumulative += bar.share;
        bar.cumulativeShare = cumulative;
    }

    if (monthCount > 0) {
        const int stacked = std::min(int(groups.size()), topSeries);
        for (int i = 0; i < stacked; ++i) {
            const GroupSum &g = groups[order[i]];
            data.monthSeries.append({g.label, order[i], g.months});
        }
        if (stacked < groups.size()) {
            ChartMonthSeries rest{othersLabel(int(groups.size()) - stacked), -1, QVector<double>(monthCount)};
            for (int i = stacked; i < groups.size(); ++i)
                for (int m = 0; m < monthCount; ++m)
                    rest.values[m] += groups[order[i]].months[m];
            data.monthSeries.append(rest);
        }
    }
    return data;
}

} // namespace report
