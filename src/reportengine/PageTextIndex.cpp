/*
 * Stores each distinct folded text once, in large blocks, and each page as a list of text ids, so
 * that a text repeated on many pages is searched one time. addPage fills the index in page order
 * through intern, and finish then drops the lookup table that finds repeats. find goes over the
 * blocks once, and matchesOnPage turns its hits into positions on a given page.
 */
#include "PageTextIndex.h"

#include <algorithm>

namespace report {

namespace {

constexpr qsizetype kBlockChars = 1 << 20;

// Case folding keeps the length of a text in Qt, so positions in the folded text are positions in
// the shown one; should a text ever fold longer, it is kept as it is.
QString folded(const QString &text)
{
    QString f = text.toCaseFolded();
    return f.size() == text.size() ? f : text;
}

} // namespace

void PageTextIndex::clear()
{
    m_blocks.clear();
    m_textCount = 0;
    m_lookup.clear();
    m_pageStart = {0};
    m_pageTexts.clear();
}

quint32 PageTextIndex::intern(const QString &text)
{
    const QString f = folded(text);
    if (const auto found = m_lookup.constFind(QStringView(f)); found != m_lookup.constEnd())
        return found.value();
    // A block takes a text only within its reserved capacity, because m_lookup holds views into
    // its characters and a reallocation would leave them dangling. A text longer than kBlockChars
    // gets a block sized for it.
    if (m_blocks.empty() || m_blocks.back().chars.size() + f.size() + 1 > m_blocks.back().chars.capacity()) {
        Block block;
        block.chars.reserve(std::max(kBlockChars, f.size() + 1));
        block.firstId = m_textCount;
        m_blocks.push_back(std::move(block));
    }
    Block &block = m_blocks.back();
    const qsizetype at = block.chars.size();
    block.chars.append(f);
    // The zero between texts keeps a match from running from one into the next, which is why find
    // turns down a needle that contains one.
    block.chars.append(QChar(0));
    block.starts.append(at);
    const quint32 id = m_textCount++;
    m_lookup.insert(QStringView(block.chars).mid(at, f.size()), id);
    return id;
}

void PageTextIndex::addPage(int pageIndex, const DisplayPage &page)
{
    if (pageIndex != pageCount())
        return;
    for (const DisplayText &t : page.texts)
        m_pageTexts.append(intern(t.text));
    // Pages of 3 and 2 texts give the starts 0, 3, 5: page i owns the ids from its start up to the
    // next one.
    m_pageStart.append(quint32(m_pageTexts.size()));
}

void PageTextIndex::finish()
{
    m_lookup = {};
}

qsizetype PageTextIndex::byteSize() const
{
    qsizetype bytes = (m_pageStart.capacity() + m_pageTexts.capacity()) * qsizetype(sizeof(quint32));
    for (const Block &block : m_blocks)
        bytes += block.chars.capacity() * qsizetype(sizeof(QChar)) + block.starts.capacity() * qsizetype(sizeof(qsizetype));
    return bytes;
}

PageTextIndex::Hits PageTextIndex::find(const QString &needle) const
{
    Hits hits;
    hits.m_length = int(needle.size());
    hits.m_any.resize(qsizetype(m_textCount));
    if (needle.isEmpty() || needle.contains(QChar(0)))
        return hits;
    const QString n = folded(needle);
    for (const Block &block : m_blocks) {
        qsizetype text = -1; // index into block.starts of the text last hit
        for (qsizetype at = block.chars.indexOf(n, 0, Qt::CaseSensitive); at >= 0;
             at = block.chars.indexOf(n, at + n.size(), Qt::CaseSensitive)) {
            // The text that holds a hit is the last one starting at or before it: with starts 0, 6
            // and 10, a hit at 7 belongs to text 1, at offset 1.
            const qsizetype which = std::upper_bound(block.starts.cbegin(), block.starts.cend(), at)
                                    - block.starts.cbegin() - 1;
            if (which != text) {
                text = which;
                const quint32 id = block.firstId + quint32(which);
                hits.m_any.setBit(qsizetype(id));
                hits.m_ids.append(id);
                hits.m_first.append(hits.m_starts.size());
            }
            hits.m_starts.append(int(at - block.starts[which]));
        }
    }
    // The closing entry gives the last id an end to its range, like the others.
    hits.m_first.append(hits.m_starts.size());
    return hits;
}

QVector<TextMatch> PageTextIndex::matchesOnPage(int pageIndex, const Hits &hits) const
{
    QVector<TextMatch> out;
    if (pageIndex < 0 || pageIndex >= pageCount() || hits.isEmpty())
        return out;
    for (quint32 i = m_pageStart[pageIndex], end = m_pageStart[pageIndex + 1]; i < end; ++i) {
        const quint32 id = m_pageTexts[i];
        if (!hits.m_any.testBit(qsizetype(id)))
            continue;
        // find appends ids in rising order, so a binary search works, and the bit tested above
        // ensures that the id is there.
        const qsizetype entry = std::lower_bound(hits.m_ids.cbegin(), hits.m_ids.cend(), id) - hits.m_ids.cbegin();
        for (qsizetype s = hits.m_first[entry]; s < hits.m_first[entry + 1]; ++s)
            out.append({pageIndex, int(i - m_pageStart[pageIndex]), hits.m_starts[s], hits.m_length});
    }
    return out;
}

} // namespace report
