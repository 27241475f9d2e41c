#pragma once

#include "LayoutServices.h"
#include "ReportLayout.h"

#include <QStringList>

#include <map>
#include <memory>

namespace report {

// The report screen's ten layouts, each living as long as the screen, found by name.
class ReportLayoutSet
{
public:
    explicit ReportLayoutSet(const LayoutServices &services);

    // "ppReport_FOM", "ppReport_FO", "ppReport_FM", "ppReport_F", "ppReport_FAnalitico",
    // "ppReport_OFM", "ppReport_OF", "ppReport_OM", "ppReport_O", "ppReport_OAnalitico".
    static const QStringList &names();

    // Throws std::out_of_range for a name that is not one of the ten: a fault of the calling code.
    ReportLayout &layout(const QString &name);
    // The summary layout `name` with the comparison period's columns (ComparisonLayout); throws
    // std::out_of_range for the analytic layouts, which have none.
    ReportLayout &comparedLayout(const QString &name);
    static bool hasComparison(const QString &name) { return !name.endsWith(QLatin1String("Analitico")); }
    // Sets a caption slot in every layout (the run's filter captions).
    void setCaptionInAll(const QString &slot, const QString &text);

private:
    std::map<QString, std::unique_ptr<ReportLayout>> m_layouts;
    std::map<QString, std::unique_ptr<ReportLayout>> m_compared;
};

} // namespace report
