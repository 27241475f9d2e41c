/*
 * Loads small JSON report definitions and checks the item boxes that come out, or that a faulty
 * definition ends in a LayoutError. The definitions are built in memory; the included fragment is
 * a real file, written and closed before the load because the loader reads it from the directory
 * passed as second argument.
 */
#include "support/TempDir.h"

#include "reportengine/LayoutError.h"
#include "reportengine/LayoutLoader.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Puts the items in the header of a 100 mm page with 5 mm margins, so the band they sit in is 100
// - 2 x 5 = 90 mm wide.
QByteArray withHeaderItems(const char *items)
{
    return QByteArray(R"({"name": "t", "page": {"width": 100, "height": 100, "margins": 5},
                          "detail": {"height": 3}, "pageHeader": {"height": 10, "items": [)")
         + items + "]}}";
}

TEST(LayoutLoaderTest, BoxesFromLeftWidthOrRightEdgeAndIncludedFragments)
{
    TempDir dir;
    QFile fragment(dir.file("Frame.json"));
    ASSERT_TRUE(fragment.open(QIODevice::WriteOnly));
    fragment.write(R"([{"type": "rule", "top": 2}, {"type": "slot", "slot": "lblX", "text": "-", "left": 30}])");
    fragment.close();

    const Layout layout = LayoutLoader::loadJson(
        withHeaderItems(R"({"type": "text", "text": "Família:", "right": 29.1, "align": "right", "bold": true},
                           {"include": "Frame.json"},
                           {"type": "field", "field": "VALOR", "left": 60, "width": 20, "size": 7})"),
        dir.path());
    const QVector<LayoutItem> &items = layout.pageHeader.items;
    // One text, two items from the fragment and one field: included items take the place of the
    // include entry, in their own order.
    ASSERT_EQ(items.size(), 4);
    // With a right edge alone the box starts at 0. The height follows the font size at 0.4 mm a
    // point: 2.8 for the field of size 7, 3.2 here where no size is given.
    EXPECT_EQ(items[0].box, QRectF(0, 0, 29.1, 3.2));
    EXPECT_EQ(items[0].alignment, Qt::AlignRight);
    EXPECT_FALSE(items[0].clip);
    EXPECT_EQ(items[1].kind, LayoutItem::Kind::Rule);
    EXPECT_EQ(items[1].box, QRectF(0, 2, 90, 0)); // across the printable width
    EXPECT_EQ(items[2].name, "lblX");
    // The slot starts at 30 in the 90 mm band, which leaves 60.
    EXPECT_DOUBLE_EQ(items[2].box.width(), 60.0); // a slot grows to the band's edge
    EXPECT_EQ(items[3].box, QRectF(60, 0, 20, 2.8));
    EXPECT_TRUE(items[3].clip);
}

TEST(LayoutLoaderTest, FaultyDefinitionsAreRefusedWithTheirReason)
{
    const QList<QByteArray> faulty{
        "not json",
        withHeaderItems(R"({"type": "barcode", "name": "x"})"),
        withHeaderItems(R"({"type": "field"})"),
        withHeaderItems(R"({"include": "Missing.json"})"),
        R"({"page": {"width": 100, "height": 100}, "detail": {"height": 3},
            "groups": [{"name": "g", "header": {"height": 3}}]})",
        R"({"page": {"width": 100, "height": 30}, "pageHeader": {"height": 20}, "detail": {"height": 3}})",
    };
    for (const QByteArray &json : faulty)
        EXPECT_THROW(LayoutLoader::loadJson(json, QStringLiteral("/nonexistent"), "t.json"), LayoutError) << json.data();
}

} // namespace
