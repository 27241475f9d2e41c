#pragma once

#include <QString>
#include <QStringList>

namespace report {

// How a summary layout folds rows into printed lines: within each group, the rows whose `key`
// columns agree make one detail line. `key` names what the line shows, in the order lines are
// sorted (a hidden code may come before the caption it stands for, so that lines sort as the
// query sorts them); `sums` are added over the line's rows; `average` is the added `averageOf`
// divided by the added `averageBy`, rounded to `averageDecimals` places (-1: not rounded).
// An empty key leaves every row a line of its own.
struct LineMerge
{
    QStringList key;
    QStringList sums;
    QString average;
    QString averageOf;
    QString averageBy;
    int averageDecimals = -1;

    bool isEmpty() const { return key.isEmpty(); }
};

} // namespace report
