#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace report {

// One bar of the value chart: a first-level group of the report, or the groups left out after the
// largest ones taken together.
struct ChartBar
{
    QString label;
    double value = 0;
    double share = 0;           // of the report's total, 0..1
    double cumulativeShare = 0; // this bar and those before it
    int group = -1;             // the group's place among the report's first-level groups; -1: the rest
    int firstRow = -1;          // the group's first row; -1: the rest
    int others = 0;             // how many groups the rest holds
    // Beside another period: the same group's value there, drawn beside in a lighter colour.
    std::optional<double> earlier;
};

// One stack layer of the month chart: a group's value in each month, or the rest's.
struct ChartMonthSeries
{
    QString label;
    int group = -1; // as ChartBar::group
    QVector<double> values; // one per month
};

// What the charts of a report show, computed from the same rows and groups its pages print.
struct ChartData
{
    QString subject; // what the first-level groups are: "Família", "Objeto Custo"
    double total = 0;
    int groupCount = 0;
    QVector<ChartBar> bars; // largest first, the rest last
    QVector<QDate> months;  // the first day of each month of the period, in order
    QVector<ChartMonthSeries> monthSeries; // the largest groups, then the rest

    bool isEmpty() const { return bars.isEmpty(); }
    bool spansMonths() const { return months.size() > 1; }
};

} // namespace report
