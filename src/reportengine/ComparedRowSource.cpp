/*
 * Joins the printed lines of two periods into one list, matched by break values and line key.
 * printedLines() merges one period's rows as the layout asks and copies the result, so it can
 * outlive those rows. The constructor merges the current period's rows, maps their columns onto
 * that copy and calls build(), which sorts both sets into a tree of groups and flattens it into
 * m_entries. Each entry holds line numbers into one or both sets, and value() reads through them
 * on demand, so both sources stay held as long as the object lives.
 */
#include "ComparedRowSource.h"

#include "VectorRowSource.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace report {

namespace {

// Equal texts for the values the break and key comparisons take as equal.
QString idOf(const db::Variant &v)
{
    // A control character stands for null, which keeps it apart from an empty text, whose id is
    // empty.
    if (v.isNull())
        return QStringLiteral("\x01");
    // 17 significant digits tell different doubles apart, while an integer 5 and a double 5.0 both
    // give "5".
    if (v.isNumber())
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

} // namespace

// A group in the tree that build() makes, one level per layout group. `children` owns the nodes in
// print order and `byId` only points at them; as they lie on the heap, their addresses survive an
// insertion into the vector. Lines hang on the deepest level only, which is the root when the
// layout has no groups.
struct ComparedRowSource::Node
{
    db::Variant order, brk;
    std::vector<std::unique_ptr<Node>> children;
    QHash<QString, Node *> byId;
    std::vector<Entry> lines;
};

std::shared_ptr<const RowSource> ComparedRowSource::printedLines(const RowSource &rows, const Layout &layout,
                                                                 const QStringList &alsoKeep)
{
    QStringList wanted = alsoKeep;
    const auto want = [&wanted](const QString &name) {
        if (!name.isEmpty() && !wanted.contains(name, Qt::CaseInsensitive))
            wanted.append(name);
    };
    QVector<const LayoutBand *> bands{&layout.pageHeader, &layout.detail, &layout.summary, &layout.pageFooter};
    for (const LayoutGroup &g : layout.groups) {
        want(g.breakField);
        bands << &g.header << &g.footer;
    }
    for (const LayoutBand *band : bands)
        for (const LayoutItem &item : band->items)
            if (item.kind == LayoutItem::Kind::Field || item.kind == LayoutItem::Kind::Total
                || item.kind == LayoutItem::Kind::Change)
                want(item.name);
    for (const QString &name : layout.merge.key + layout.merge.sums)
        want(name);
    want(layout.merge.average);

    // The empty deleter borrows the caller's rows without owning them. That holds because `merged`
    // lives only within this call and the result is a copy.
    const auto source = std::shared_ptr<const RowSource>(&rows, [](const RowSource *) {});
    const MergedRowSource merged(source, layout);
    QStringList names;
    QVector<int> kept;
    // A name the merged rows lack is left out here; the constructor and build() handle a column
    // that is not found as index -1.
    for (const QString &name : wanted)
        if (const int c = merged.columnIndex(name); c >= 0) {
            names.append(merged.columnNames().at(c));
            kept.append(c);
        }
    auto lines = std::make_shared<VectorRowSource>(names);
    QSet<QString> texts; // a material's or a cost object's caption repeats over many lines
    for (int line = 0; line < merged.rowCount(); ++line) {
        QVector<db::Variant> values(kept.size());
        for (int k = 0; k < kept.size(); ++k) {
            db::Variant v = merged.value(line, kept[k]);
            if (v.type() == db::Variant::Type::String) {
                const QString text = v.toString();
                // A text met before is replaced by its first copy, so repeated cells can share one
                // buffer through QString's implicit sharing.
                auto shared = texts.constFind(text);
                if (shared == texts.constEnd())
                    shared = texts.insert(text);
                v = db::Variant::fromString(*shared);
            }
            values[k] = std::move(v);
        }
        lines->addRow(std::move(values));
    }
    return lines;
}

ComparedRowSource::ComparedRowSource(std::shared_ptr<const RowSource> rows, std::shared_ptr<const RowSource> earlierLines,
                                     const Layout &layout, Columns columns)
    : m_nowMerged(std::make_shared<MergedRowSource>(std::move(rows), layout)), m_earlier(std::move(earlierLines))
{
    m_now = m_nowMerged;
    m_columns = m_now->columnNames();
    // This map and m_zeroed cover the period's own columns only, so both are filled before the
    // extra column is appended. value() knows that column by its being last.
    for (const QString &name : m_columns)
        m_earlierOf.append(m_earlier->columnIndex(name));
    m_zeroed.fill(false, m_columns.size());
    for (const QString &sum : layout.merge.sums)
        if (const int c = m_now->columnIndex(sum); c >= 0)
            m_zeroed[c] = true;
    if (!layout.merge.average.isEmpty())
        m_average = m_now->columnIndex(layout.merge.average);
    m_valueEarlier = m_earlier->columnIndex(columns.value);
    m_columns.append(columns.earlier);
    build(layout, columns);
}

// Each part is closed by a separator, so "a", "bc" and "ab", "c" give different keys. A missing
// column counts as an empty part.
QString ComparedRowSource::keyText(const RowSource &rows, int line, const QVector<int> &columns) const
{
    QString key;
    for (const int c : columns) {
        key += c < 0 ? QString() : idOf(rows.value(line, c));
        key += u'\x1f';
    }
    return key;
}

// Reads the period's line when the entry has one and the other period's line otherwise, so entries
// of both kinds can be compared by the same key.
db::Variant ComparedRowSource::keyValue(const Entry &e, int nowColumn, int earlierColumn) const
{
    if (e.now >= 0)
        return nowColumn < 0 ? db::Variant() : m_now->value(e.now, nowColumn);
    return earlierColumn < 0 ? db::Variant() : m_earlier->value(e.before, earlierColumn);
}

void ComparedRowSource::build(const Layout &layout, const Columns &columns)
{
    const int levels = int(layout.groups.size());
    QVector<int> nowBreak, earlierBreak, nowOrder, earlierOrder, nowKey, earlierKey;
    for (const LayoutGroup &g : layout.groups) {
        // orderOf is searched by the upper-case break name; without an entry the break column
        // sorts itself. Lines from printedLines() carry a separate sort column only if the layout
        // reads it or alsoKeep named it.
        const QString order = columns.orderOf.value(g.breakField.toUpper(), g.breakField);
        nowBreak.append(m_now->columnIndex(g.breakField));
        earlierBreak.append(m_earlier->columnIndex(g.breakField));
        nowOrder.append(m_now->columnIndex(order));
        earlierOrder.append(m_earlier->columnIndex(order));
    }
    for (const QString &k : layout.merge.key) {
        nowKey.append(m_now->columnIndex(k));
        earlierKey.append(m_earlier->columnIndex(k));
    }
    const QVector<int> nowFull = nowBreak + nowKey, earlierFull = earlierBreak + earlierKey;

    QHash<QString, int> earlierByKey;
    earlierByKey.reserve(m_earlier->rowCount());
    // When two lines share a key, the last one is found by it; the others stay unmatched and come
    // in further down as lines of their own.
    for (int line = 0; line < m_earlier->rowCount(); ++line)
        earlierByKey.insert(keyText(*m_earlier, line, earlierFull), line);
    std::vector<bool> matched(size_t(m_earlier->rowCount()), false);

    Node root;
    // The period's lines keep their order: groups as they come, lines within them as they come.
    for (int line = 0; line < m_now->rowCount(); ++line) {
        Node *node = &root;
        for (int level = 0; level < levels; ++level) {
            const db::Variant brk = nowBreak[level] < 0 ? db::Variant() : m_now->value(line, nowBreak[level]);
            const QString id = idOf(brk);
            Node *child = node->byId.value(id);
            if (!child) {
                auto made = std::make_unique<Node>();
                made->brk = brk;
                // Without a sort column the break value takes its place, so a group can still be
                // ordered among its siblings.
                made->order = nowOrder[level] < 0 ? brk : m_now->value(line, nowOrder[level]);
                child = made.get();
                node->byId.insert(id, child);
                node->children.push_back(std::move(made));
            }
            node = child;
        }
        Entry e{line, -1};
        if (const auto found = earlierByKey.constFind(keyText(*m_now, line, nowFull)); found != earlierByKey.constEnd()) {
            e.before = *found;
            matched[size_t(*found)] = true;
        }
        node->lines.push_back(e);
    }

    // The other period's own lines go in where their group and key sort among the period's.
    const auto before = [](const db::Variant &orderA, const db::Variant &brkA, const db::Variant &orderB,
                           const db::Variant &brkB) {
        const int c = MergedRowSource::compareValues(orderA, orderB);
        return c != 0 ? c < 0 : MergedRowSource::compareValues(brkA, brkB) < 0;
    };
    for (int line = 0; line < m_earlier->rowCount(); ++line) {
        if (matched[size_t(line)])
            continue;
        Node *node = &root;
        for (int level = 0; level < levels; ++level) {
            const db::Variant brk = earlierBreak[level] < 0 ? db::Variant() : m_earlier->value(line, earlierBreak[level]);
            const QString id = idOf(brk);
            Node *child = node->byId.value(id);
            if (!child) {
                auto made = std::make_unique<Node>();
                made->brk = brk;
                made->order = earlierOrder[level] < 0 ? brk : m_earlier->value(line, earlierOrder[level]);
                // The new group goes before the first sibling that sorts after it, or else to the
                // end: with 10 and 30 present, 20 lands between them and 40 comes last.
                const auto at = std::find_if(node->children.begin(), node->children.end(), [&](const auto &c) {
                    return before(made->order, made->brk, c->order, c->brk);
                });
                child = made.get();
                node->byId.insert(id, child);
                node->children.insert(at, std::move(made));
            }
            node = child;
        }
        const Entry e{-1, line};
        const auto lineBefore = [&](const Entry &a, const Entry &b) {
            for (int k = 0; k < nowKey.size(); ++k)
                if (const int c = MergedRowSource::compareValues(keyValue(a, nowKey[k], earlierKey[k]),
                                                                 keyValue(b, nowKey[k], earlierKey[k]));
                    c != 0)
                    return c < 0;
            return false;
        };
        // The binary search needs the node's lines to be in key order already. The new line goes
        // after its equals, and with no key columns it goes to the end.
        node->lines.insert(std::upper_bound(node->lines.begin(), node->lines.end(), e, lineBefore), e);
    }

    // Walks depth first, a node's own lines before its children, which keeps the lines of a group
    // next to each other.
    const auto flatten = [this](const Node &node, const auto &self) -> void {
        for (const Entry &e : node.lines)
            m_entries.append(e);
        for (const auto &child : node.children)
            self(*child, self);
    };
    flatten(root, flatten);
    m_entries.squeeze();
    // The inverse of Entry::now, so that lineOfPeriodRow() needs no search.
    m_lineOfNow.fill(-1, m_now->rowCount());
    for (int line = 0; line < m_entries.size(); ++line)
        if (m_entries[line].now >= 0)
            m_lineOfNow[m_entries[line].now] = line;
}

// Goes from query row to merged line, then from merged line to output line; a row without a merged
// line gives -1.
int ComparedRowSource::lineOfPeriodRow(int row) const
{
    const int own = m_nowMerged->lineOf(row);
    return own < 0 ? -1 : m_lineOfNow.value(own, -1);
}

db::Variant ComparedRowSource::value(int line, int column) const
{
    const Entry &e = m_entries.at(line);
    if (column == m_columns.size() - 1) {
        // A line without a counterpart, a missing column and a null value all read 0.
        if (e.before < 0 || m_valueEarlier < 0)
            return db::Variant::fromDouble(0.0);
        const db::Variant v = m_earlier->value(e.before, m_valueEarlier);
        return v.isNull() ? db::Variant::fromDouble(0.0) : v;
    }
    if (e.now >= 0)
        return m_now->value(e.now, column);
    // From here on the line exists only in the other period, so e.before is valid. Its sums must
    // read 0: the other period's amounts would otherwise be added into the period's own totals.
    if (m_zeroed.value(column))
        return db::Variant::fromDouble(0.0);
    if (column == m_average)
        return db::Variant();
    const int earlier = m_earlierOf.value(column, -1);
    return earlier < 0 ? db::Variant() : m_earlier->value(e.before, earlier);
}

} // namespace report
