#pragma once

#include "reportengine/Layout.h"
#include "reportengine/VectorRowSource.h"

#include <memory>

// A family group (header "Família:" and the family) over one material line: with 150 materials a
// family, a few families fill a dozen pages.
inline report::Layout familiesLayout()
{
    using report::LayoutItem;
    report::Layout layout;
    layout.name = QStringLiteral("ppReport_Teste");
    layout.pageHeader.height = 12;
    report::LayoutGroup group;
    group.name = QStringLiteral("Familia");
    group.breakField = QStringLiteral("FAMILIA");
    group.header.height = 6;
    LayoutItem caption;
    caption.kind = LayoutItem::Kind::Text;
    caption.name = caption.text = QStringLiteral("Família:");
    caption.box = QRectF(0, 1, 12, 4);
    LayoutItem family;
    family.kind = LayoutItem::Kind::Field;
    family.name = QStringLiteral("FAMILIA");
    family.box = QRectF(14, 1, 80, 4);
    group.header.items = {caption, family};
    layout.groups.append(group);
    layout.detail.height = 5;
    LayoutItem field;
    field.kind = LayoutItem::Kind::Field;
    field.name = QStringLiteral("DESC_MATERIAL");
    field.box = QRectF(20, 0, 150, 5);
    layout.detail.items.push_back(field);
    return layout;
}

// Four families of 150 materials, "MATERIAL 001" to "MATERIAL 600", each worth its number: a dozen
// pages, the last family the largest.
inline std::shared_ptr<report::VectorRowSource> familiesRows()
{
    auto source = std::make_shared<report::VectorRowSource>(QStringList{"FAMILIA", "DESC_MATERIAL", "VALOR"});
    for (int i = 1; i <= 600; ++i)
        source->addRow({db::Variant::fromString(QStringLiteral("FAMÍLIA %1").arg((i - 1) / 150 + 1)),
                        db::Variant::fromString(QStringLiteral("MATERIAL %1").arg(i, 3, 10, QLatin1Char('0'))),
                        db::Variant::fromDouble(i)});
    return source;
}
