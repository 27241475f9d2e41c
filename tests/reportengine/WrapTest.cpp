#include "DisplayListQueries.h"

#include "reportengine/BandReport.h"
#include "reportengine/LayoutLoader.h"
#include "reportengine/TextWrap.h"
#include "reportengine/VectorRowSource.h"

#include <gtest/gtest.h>

using namespace report;
using namespace displaylist;

namespace {

// Every character one unit wide: the lines read as counted characters.
qreal charCount(QStringView text) { return qreal(text.size()); }

// A 100 x 60 mm page, margins 5 with a bottom margin of 15: the body runs from 15 to 40 mm.
// The detail's note wraps in 30 mm; the detail band is 4 mm with the note 1 mm below its top.
const char *wrapLayout = R"({
  "name": "wrap",
  "page": {"width": 100, "height": 60, "margins": 5, "bottomMargin": 15},
  "pageHeader": {"height": 10, "items": [{"type": "text", "text": "Cabeçalho", "top": 0}]},
  "detail": {"height": 4, "items": [
    {"type": "field", "field": "K", "width": 10, "top": 1, "height": 3},
    {"type": "field", "field": "NOTA", "left": 20, "width": 30, "top": 1, "height": 3, "wrap": true}]},
  "pageFooter": {"height": 5, "items": [{"type": "page", "left": 60, "width": 10, "top": 0}]}
})";

} // namespace

TEST(TextWrap, BreaksAtSpacesCutsOverlongWordsAndKeepsLineBreaks)
{
    struct Case { const char *text; qreal width; QStringList lines; };
    const Case cases[] = {
        {"curto", 10, {"curto"}},
        {"", 10, {""}},
        {"um dois tres quatro", 9, {"um dois", "tres", "quatro"}},
        {"um  dois", 20, {"um dois"}},
        {"abcdefghijkl xy", 5, {"abcde", "fghij", "kl xy"}},
        {"linha 1\r\nlinha 2\nfim", 20, {"linha 1", "linha 2", "fim"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapText(QString::fromUtf8(c.text), c.width, charCount), c.lines) << c.text;
}

TEST(WrappedField, StretchesItsBandOneLinePerBoxHeightAndMovesToTheNextPageWhole)
{
    Layout layout = LayoutLoader::loadJson(wrapLayout, QString(), QStringLiteral("wrap"));
    EXPECT_DOUBLE_EQ(layout.bodyBottom(), 40.0);
    BandReport report(std::move(layout));
    auto rows = std::make_shared<VectorRowSource>(QStringList{"K", "NOTA"});
    const QString longNote = QStringLiteral("Rateio da nota de entrada entre objetos de custo não fecha com o valor "
                                            "total da nota; ajuste o rateio e contabilize novamente.");
    const auto add = [&](const char *key, const QString &note) {
        rows->addRow({db::Variant::fromString(QString::fromUtf8(key)), db::Variant::fromString(note)});
    };
    add("1", QStringLiteral("Curta"));
    add("2", QStringLiteral("Curta"));
    add("3", longNote);
    add("4", QStringLiteral("Curta"));
    report.setRowSource(rows);
    ASSERT_TRUE(report.generate());
    const PageDisplayList &list = report.displayList();

    // Rows 1 and 2 take 15..23; row 3 needs 1 + n*3 mm and does not fit below them, so it starts
    // page 2 whole.
    ASSERT_EQ(list.pages.size(), 2);
    const QStringList firstPage = sourceTexts(list.pages[0], QStringLiteral("NOTA"));
    EXPECT_EQ(firstPage, (QStringList{"Curta", "Curta"}));

    const QVector<DisplayText> lines = [&] {
        QVector<DisplayText> out;
        for (const DisplayText &t : list.pages[1].texts)
            if (t.source == u"NOTA")
                out.append(t);
        return out;
    }();
    ASSERT_GE(lines.size(), 4); // the long note, then the last row's
    const int noteLines = int(lines.size()) - 1;
    EXPECT_EQ(QStringList([&] { QStringList t; for (int i = 0; i < noteLines; ++i) t << lines[i].text; return t; }())
                  .join(u' '),
              longNote);
    for (int i = 0; i < noteLines; ++i) {
        EXPECT_DOUBLE_EQ(lines[i].rectMm.top(), 15 + 1 + 3 * i);
        EXPECT_DOUBLE_EQ(lines[i].rectMm.left(), 25);
    }
    // The next row starts below the stretched band: its note and key sit at the same line.
    EXPECT_DOUBLE_EQ(lines.last().rectMm.top(), 15 + 1 + 3 * noteLines + 1);
    EXPECT_EQ(allSourceTexts(list, QStringLiteral("K")), (QStringList{"1", "2", "3", "4"}));
}
