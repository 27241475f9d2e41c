#include "lookup/ReportGridBinding.h"

namespace lookup {

ReportGridBinding ReportGridBinding::bind(const QStringList &fieldNames, bool multipleChoice, const QString &nomeCampoAtivo)
{
    ReportGridBinding b;
    b.resultColumn.fill(-1, ColumnCount);
    b.visible.fill(false, ColumnCount);

    QStringList entries = fieldNames;
    int activeEntry = -1;
    int selEntry = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const QString upper = entries.at(i).toUpper();
        if (!nomeCampoAtivo.isEmpty() && upper == nomeCampoAtivo)
            activeEntry = i;
        if (multipleChoice && upper == QLatin1String("SEL"))
            selEntry = i;
        // Single choice shifts the data one column right: column 0 is the check box.
        const int gridColumn = multipleChoice ? i : i + 1;
        if (gridColumn < ActiveColumn)
            b.resultColumn[gridColumn] = i;
    }
    b.activeResultColumn = activeEntry;
    b.selResultColumn = selEntry;
    if (activeEntry >= 0) {
        b.resultColumn[ActiveColumn] = activeEntry;
        entries.removeAt(activeEntry);
    }

    // The active flag comes last, so hiding what lies beyond the listed entries hides it too.
    const int n = int(entries.size());
    const int firstHidden = multipleChoice ? n : n + 1;
    for (int g = 0; g < ActiveColumn; ++g)
        b.visible[g] = g < firstHidden && b.resultColumn[g] >= 0 && (g > CheckColumn || multipleChoice);
    b.fitToContents = n > 3;

    if (selEntry >= 0)
        entries.removeAt(selEntry);
    b.fieldList = entries;
    return b;
}

} // namespace lookup
