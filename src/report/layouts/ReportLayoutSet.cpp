/*
 * Builds and owns every layout of the report screen in two maps keyed by the same names, one plain
 * and one widened for comparison. Both are filled only in the constructor, so a reference handed
 * out by a lookup stays valid as long as the set does.
 */
#include "ReportLayoutSet.h"

#include "ComparisonLayout.h"

#include <stdexcept>

namespace report {

ReportLayoutSet::ReportLayoutSet(const LayoutServices &services)
{
    // The plain layouts come first because the comparison ones are derived from their loaded
    // definitions. The two analytic names are passed over, which leaves eight compared layouts
    // beside the ten plain ones.
    for (const QString &name : names())
        m_layouts.emplace(name, std::make_unique<ReportLayout>(name, services));
    for (const auto &[name, plain] : m_layouts)
        if (hasComparison(name))
            m_compared.emplace(name, std::make_unique<ReportLayout>(
                                         name, ComparisonLayout::of(plain->report().layout()), services));
}

const QStringList &ReportLayoutSet::names()
{
    static const QStringList all{
        QStringLiteral("ppReport_FOM"), QStringLiteral("ppReport_FO"),  QStringLiteral("ppReport_FM"),
        QStringLiteral("ppReport_F"),   QStringLiteral("ppReport_FAnalitico"),
        QStringLiteral("ppReport_OFM"), QStringLiteral("ppReport_OF"),  QStringLiteral("ppReport_OM"),
        QStringLiteral("ppReport_O"),   QStringLiteral("ppReport_OAnalitico"),
    };
    return all;
}

ReportLayout &ReportLayoutSet::layout(const QString &name)
{
    const auto it = m_layouts.find(name);
    if (it == m_layouts.end())
        throw std::out_of_range("no layout named " + name.toStdString());
    return *it->second;
}

ReportLayout &ReportLayoutSet::comparedLayout(const QString &name)
{
    const auto it = m_compared.find(name);
    if (it == m_compared.end())
        throw std::out_of_range("no compared layout named " + name.toStdString());
    return *it->second;
}

void ReportLayoutSet::setCaptionInAll(const QString &slot, const QString &text)
{
    // A plain layout and its compared form are separate objects with their own captions, so both
    // maps have to be walked.
    for (auto &[name, layout] : m_layouts)
        layout->setCaption(slot, text);
    for (auto &[name, layout] : m_compared)
        layout->setCaption(slot, text);
}

} // namespace report
