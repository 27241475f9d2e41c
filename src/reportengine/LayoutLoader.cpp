/*
 * Turns a layout's JSON into a Layout, checking it on the way. loadFile reads the bytes and hands
 * them to loadJson with the file's folder, where includes are looked up; loadJson requires an
 * object at the root and gives it to a Reader made for that one call. The Reader descends from
 * layout to bands to items and splices included item lists in place. The page must be read before
 * the bands, because items without a width are measured against the printable width. A fault found
 * on the way leaves as a LayoutError, so no half-read Layout is returned.
 */
#include "LayoutLoader.h"

#include "LayoutError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// Text boxes without a height are one line of their font.
constexpr qreal lineHeightPerPoint = 0.4;

// Holds what the nested calls share: the include folder, the origin that starts the error
// messages, and the band width that layout() sets and item() reads.
class Reader
{
public:
    Reader(QString includeFolder, QString origin) : m_folder(std::move(includeFolder)), m_origin(std::move(origin)) {}

    Layout layout(const QJsonObject &root)
    {
        Layout l;
        l.name = root.value(u"name").toString();
        const QJsonObject page = root.value(u"page").toObject();
        l.pageSizeMm = QSizeF(page.value(u"width").toDouble(210), page.value(u"height").toDouble(297));
        l.marginMm = page.value(u"margins").toDouble(6.35);
        l.bottomMarginMm = page.value(u"bottomMargin").toDouble(l.marginMm);
        l.passes = root.value(u"passes").toInt(1);
        // Must be set before the first band() call, as item() sizes boxes from it. A 210 mm page
        // with 6.35 mm margins gives 197.3 mm, so an item at left 100 without a width becomes 97.3
        // mm wide.
        m_bandWidth = l.printableWidth();

        l.pageHeader = band(root.value(u"pageHeader"), u"pageHeader");
        for (const QJsonValue &g : root.value(u"groups").toArray()) {
            const QJsonObject o = g.toObject();
            LayoutGroup group;
            group.name = o.value(u"name").toString();
            group.breakField = o.value(u"breakField").toString();
            group.keepTogether = o.value(u"keepTogether").toBool(false);
            // A missing break field, or one that is not a string, also reads as empty and fails
            // here.
            if (group.breakField.isEmpty())
                fail(QStringLiteral("group \"%1\" has no break field").arg(group.name));
            group.header = band(o.value(u"header"), u"group header");
            group.footer = band(o.value(u"footer"), u"group footer");
            l.groups.append(group);
        }
        l.detail = band(root.value(u"detail"), u"detail");
        l.merge = lineMerge(root.value(u"mergeLines"));
        l.summary = band(root.value(u"summary"), u"summary");
        l.pageFooter = band(root.value(u"pageFooter"), u"pageFooter");
        // The body must be strictly taller than one detail line. Group headers and footers are not
        // counted. With the default page and no page header or footer, the body is 297 - 2 * 6.35
        // = 284.3 mm.
        if (l.bodyBottom() - l.bodyTop() <= l.detail.height)
            fail(QStringLiteral("no room for a detail line between the page header and footer"));
        return l;
    }

private:
    // Messages start with the layout's origin even when the fault lies in an included file.
    [[noreturn]] void fail(const QString &what) const
    {
        throw LayoutError(QStringLiteral("%1: %2").arg(m_origin, what));
    }

    // An entry that is not a string becomes an empty string instead of being dropped, which lets
    // lineMerge notice it in the key.
    static QStringList names(const QJsonValue &value)
    {
        QStringList out;
        for (const QJsonValue &v : value.toArray())
            out.append(v.toString());
        return out;
    }

    // An absent or null value leaves the merge at its defaults; once it is present, a key is
    // mandatory.
    LineMerge lineMerge(const QJsonValue &value)
    {
        LineMerge m;
        if (value.isUndefined() || value.isNull())
            return m;
        const QJsonObject o = value.toObject();
        m.key = names(o.value(u"key"));
        m.sums = names(o.value(u"sum"));
        // QString() compares equal to any empty string, so this also finds blank entries inside
        // the key.
        if (m.key.isEmpty() || m.key.contains(QString()))
            fail(QStringLiteral("mergeLines needs the columns its line shows as \"key\""));
        if (o.contains(u"average")) {
            const QJsonObject a = o.value(u"average").toObject();
            m.average = a.value(u"field").toString();
            m.averageOf = a.value(u"of").toString();
            m.averageBy = a.value(u"by").toString();
            // Stays -1 when the layout gives no whole number.
            m.averageDecimals = a.value(u"decimals").toInt(-1);
            if (m.average.isEmpty() || m.averageOf.isEmpty() || m.averageBy.isEmpty())
                fail(QStringLiteral("a merged average needs \"field\", \"of\" and \"by\""));
        }
        return m;
    }

    // An absent or null band has height 0 and no items, so a layout may leave out a band it does
    // not print. The role serves only the error message.
    LayoutBand band(const QJsonValue &value, QStringView role)
    {
        LayoutBand b;
        if (value.isUndefined() || value.isNull())
            return b;
        const QJsonObject o = value.toObject();
        b.height = o.value(u"height").toDouble(0);
        if (b.height < 0)
            fail(QStringLiteral("%1 has a negative height").arg(role));
        appendItems(b.items, o.value(u"items").toArray(), 0);
        return b;
    }

    // Included items take the place of their include entry, so the order of the list is kept. The
    // depth is 0 for a band's own list and grows by one with each include.
    void appendItems(QVector<LayoutItem> &items, const QJsonArray &array, int depth)
    {
        for (const QJsonValue &v : array) {
            const QJsonObject o = v.toObject();
            if (o.contains(u"include")) {
                // Lists at depth 0 to 4 may include, so a chain of five files loads and a sixth
                // include fails. This also ends the recursion when a file includes itself.
                if (depth > 4)
                    fail(QStringLiteral("includes nest too deep"));
                appendItems(items, includedItems(o.value(u"include").toString()), depth + 1);
            } else {
                items.append(item(o));
            }
        }
    }

    QJsonArray includedItems(const QString &fileName)
    {
        // Nested includes are looked up in this same folder too, not relative to the file that
        // names them.
        QFile file(m_folder + u'/' + fileName);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read included file %1").arg(file.fileName()));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        // Broken JSON gives a null document, which is no array either, so both faults end here.
        if (!doc.isArray())
            fail(QStringLiteral("%1 is not a JSON array of items (%2)").arg(fileName, error.errorString()));
        return doc.array();
    }

    LayoutItem item(const QJsonObject &o)
    {
        static const QHash<QString, LayoutItem::Kind> kinds{
            {QStringLiteral("text"), LayoutItem::Kind::Text},
            {QStringLiteral("slot"), LayoutItem::Kind::Slot},
            {QStringLiteral("field"), LayoutItem::Kind::Field},
            {QStringLiteral("total"), LayoutItem::Kind::Total},
            {QStringLiteral("datetime"), LayoutItem::Kind::DateTime},
            {QStringLiteral("page"), LayoutItem::Kind::PageNumber},
            {QStringLiteral("rule"), LayoutItem::Kind::Rule},
            {QStringLiteral("image"), LayoutItem::Kind::Image},
            {QStringLiteral("change"), LayoutItem::Kind::Change},
        };
        const QString type = o.value(u"type").toString(QStringLiteral("text"));
        if (!kinds.contains(type))
            fail(QStringLiteral("unknown item type \"%1\"").arg(type));

        LayoutItem it;
        it.kind = kinds.value(type);
        it.text = o.value(u"text").toString();
        it.format = o.value(u"format").toString();
        it.font.pointSize = o.value(u"size").toDouble(8);
        it.font.bold = o.value(u"bold").toBool(false);
        it.font.italic = o.value(u"italic").toBool(false);
        if (o.contains(u"background"))
            it.background = QColor(o.value(u"background").toString());

        switch (it.kind) {
        case LayoutItem::Kind::Text:
            // The caption stands in for a missing name, so a text item with neither is refused by
            // the check below.
            it.name = o.value(u"name").toString(it.text);
            break;
        case LayoutItem::Kind::Slot:
            it.name = o.value(u"slot").toString();
            break;
        case LayoutItem::Kind::Field:
        case LayoutItem::Kind::Total:
            it.name = o.value(u"field").toString();
            break;
        case LayoutItem::Kind::Change:
            it.name = o.value(u"field").toString();
            it.against = o.value(u"against").toString();
            if (it.against.isEmpty())
                fail(QStringLiteral("a change item needs the column it is measured \"against\""));
            break;
        case LayoutItem::Kind::Image:
            it.name = o.value(u"image").toString();
            break;
        default:
            // Date, page and rule items need no name: the type word, such as "rule", takes its
            // place.
            it.name = o.value(u"name").toString(type);
        }
        if (it.name.isEmpty())
            fail(QStringLiteral("a %1 item has no name").arg(type));

        const QString align = o.value(u"align").toString(QStringLiteral("left"));
        // Any other word falls back to left.
        it.alignment = align == u"right" ? Qt::AlignRight : align == u"center" ? Qt::AlignHCenter : Qt::AlignLeft;

        // A box is given by left and width, or by its right edge: a right-aligned caption "ending at"
        // a position. Without a width an item reaches the right edge of the band.
        const bool isRule = it.kind == LayoutItem::Kind::Rule;
        qreal left = o.value(u"left").toDouble(0);
        qreal width = o.value(u"width").toDouble(-1);
        // With left 10 and right 50 alone, the box is 40 wide and starts at 10. With a width of 30
        // as well, the right edge wins over the given left: the box starts at 20.
        if (o.contains(u"right")) {
            const qreal right = o.value(u"right").toDouble();
            if (width < 0)
                width = right - left;
            left = right - width;
        }
        if (width < 0)
            width = m_bandWidth - left;
        // An 8 point text without a height gets 8 * 0.4 = 3.2 mm; a rule gets 0, since it is drawn
        // at the top of its box.
        const qreal height = o.value(u"height").toDouble(isRule ? 0 : it.font.pointSize * lineHeightPerPoint);
        it.box = QRectF(left, o.value(u"top").toDouble(0), width, height);

        const bool isData = it.kind == LayoutItem::Kind::Field || it.kind == LayoutItem::Kind::Total
                            || it.kind == LayoutItem::Kind::Change;
        // The item kind only sets the default; an explicit "clip" overrides it either way.
        it.clip = o.value(u"clip").toBool(isData);
        it.listSeparator = o.value(u"listSeparator").toString();
        // "wrap" counts on fields only; on other kinds it is ignored without an error.
        it.wordWrap = it.kind == LayoutItem::Kind::Field && o.value(u"wrap").toBool(false);
        return it;
    }

    QString m_folder;
    QString m_origin;
    qreal m_bandWidth = 0;
};

} // namespace

Layout LayoutLoader::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("cannot read layout file %1").arg(path));
    // The path doubles as the origin, so faults found while parsing name the file.
    return loadJson(file.readAll(), QFileInfo(path).path(), path);
}

Layout LayoutLoader::loadJson(const QByteArray &json, const QString &includeFolder, const QString &origin)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Reached both for unparsable JSON and for a valid document whose root is an array.
    if (!doc.isObject())
        throw LayoutError(QStringLiteral("%1: not a layout object (%2)").arg(origin, error.errorString()));
    return Reader(includeFolder, origin).layout(doc.object());
}

} // namespace report
