#pragma once

#include "LayoutServices.h"

#include "reportengine/BandReport.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Query;
}

namespace report {

// One of the report's ten layouts (`ppReport_FOM` ... `ppReport_OAnalitico`): its definition,
// loaded from the resources, bound to the report query and to its before-print steps.
class ReportLayout
{
public:
    // Loads ":/report/layouts/<name>.json"; throws LayoutError when there is no such layout.
    ReportLayout(const QString &name, LayoutServices services);
    // The same layout with its definition given (the comparison's widened copy of it).
    ReportLayout(const QString &name, Layout definition, LayoutServices services);
    // Its steps are bound to this object: a layout stays where it was made.
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    QString name() const { return m_name; }
    BandReport &report() { return m_report; }
    const BandReport &report() const { return m_report; }

    // The data pipeline: the report query, read when the layout produces.
    void setQuery(db::Query *query);
    void setRowSource(std::shared_ptr<const RowSource> rows) { m_report.setRowSource(std::move(rows)); }

    void setCaption(const QString &slot, const QString &text) { m_report.setCaption(slot, text); }
    QString caption(const QString &slot) const { return m_report.caption(slot); }

    // The period the run asked for, printed in the page header with rows or without.
    void setPeriodo(const QDate &inicial, const QDate &final);

    bool logoLoaded() const { return m_logoLoaded; }

    // Runs when the layout starts producing, before its first page: the logo (once for the life of
    // the layout; any failure leaves the box empty), the warehouse and user captions, the company.
    void BeforePrint();
    // Runs each time the analytic movement-kind header is about to print: the commitment heading.
    void GroupHeaderTipoBeforePrint();

private:
    QString m_name;
    LayoutServices m_services;
    BandReport m_report;
    int m_tipoGroup = -1;
    bool m_logoLoaded = false;
};

} // namespace report
