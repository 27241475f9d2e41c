#pragma once

#include "reportengine/PageDisplayList.h"

#include <QStringList>
#include <QVector>

#include <algorithm>
#include <functional>
#include <utility>

// The texts the pages print, line by line down the pages: the texts of one line (the same top)
// left to right, joined by '|'. `wanted` picks the texts (a band kind, say).
inline QStringList printedLines(const report::PageDisplayList &list,
                                const std::function<bool(const report::DisplayText &)> &wanted)
{
    QStringList out;
    for (const report::DisplayPage &page : list.pages) {
        QVector<report::DisplayText> texts;
        for (const report::DisplayText &t : page.texts)
            if (wanted(t) && !t.text.isEmpty())
                texts.append(t);
        std::stable_sort(texts.begin(), texts.end(),
                         [](const report::DisplayText &a, const report::DisplayText &b) {
                             return std::pair(a.rectMm.top(), a.rectMm.left())
                                    < std::pair(b.rectMm.top(), b.rectMm.left());
                         });
        for (int first = 0; first < texts.size();) {
            QStringList line;
            int end = first;
            for (; end < texts.size() && qAbs(texts[end].rectMm.top() - texts[first].rectMm.top()) < 0.01; ++end)
                line << texts[end].text;
            out << line.join(u'|');
            first = end;
        }
    }
    return out;
}
