#pragma once

#include "DisplayPage.h"
#include "TextMatch.h"

#include <QBitArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

namespace report {

// The texts of every page as laid out, kept compactly while the pages are generated so that a
// search need not lay each page out again: each distinct text is stored once, letter case folded,
// and each page keeps only the numbers of its texts. A new word is then one pass over the distinct
// texts and one over the numbers, instead of a layout per page.
class PageTextIndex
{
public:
    // Where a searched text occurs among the distinct texts, for `matchesOnPage`.
    class Hits
    {
    public:
        bool isEmpty() const { return m_ids.isEmpty(); }
        int needleLength() const { return m_length; }

    private:
        friend class PageTextIndex;
        QBitArray m_any;              // per distinct text: does it hold the needle
        QVector<quint32> m_ids;       // distinct texts holding it, in order
        QVector<qsizetype> m_first;   // into m_starts, per entry of m_ids, plus an end
        QVector<int> m_starts;        // where it starts inside each of them
        int m_length = 0;
    };

    void clear();
    // Pages come in order, from the first; a page already kept is not taken again.
    void addPage(int pageIndex, const DisplayPage &page);
    // Generation is over: what only served to store texts once is dropped.
    void finish();
    int pageCount() const { return int(m_pageStart.size()) - 1; }
    // What the kept texts take in memory, roughly (for the benchmark's figures).
    qsizetype byteSize() const;

    // Letter case is ignored, as TextSearch does; occurrences do not overlap within a text.
    Hits find(const QString &needle) const;
    QVector<TextMatch> matchesOnPage(int pageIndex, const Hits &hits) const;

private:
    // Texts are stored in blocks that never move, so that the lookup's views into them stay valid.
    struct Block
    {
        QString chars;            // the folded texts, each followed by a NUL
        QVector<qsizetype> starts; // where each text of the block begins
        quint32 firstId = 0;
    };
    quint32 intern(const QString &text);

    std::vector<Block> m_blocks;
    quint32 m_textCount = 0;
    QHash<QStringView, quint32> m_lookup; // only while generating
    QVector<quint32> m_pageStart{0};      // into m_pageTexts, per page, plus an end
    QVector<quint32> m_pageTexts;         // distinct-text numbers of each page's texts in order
};

} // namespace report
