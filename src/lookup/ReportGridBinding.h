#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace lookup {

// The multi-choice dialog's grid has eleven fixed columns: 0 the check box bound to SEL, 1 to 9 the
// data columns, 10 the never-visible active flag. This binds them to a result's columns in result
// order and works out the field list the user searches by.
struct ReportGridBinding
{
    static constexpr int ColumnCount = 11;
    static constexpr int CheckColumn = 0;
    static constexpr int ActiveColumn = 10;

    QVector<int> resultColumn; // per grid column, the result column shown there; -1 for none
    QVector<bool> visible;     // per grid column
    QStringList fieldList;     // the search's field list: without SEL and the active flag
    int activeResultColumn = -1;
    int selResultColumn = -1;
    bool fitToContents = false; // more than three columns: each fitted to its content

    static ReportGridBinding bind(const QStringList &fieldNames, bool multipleChoice, const QString &nomeCampoAtivo);
};

} // namespace lookup
