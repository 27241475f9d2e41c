#pragma once

#include "reportengine/Layout.h"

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
