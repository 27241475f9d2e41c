/*
 * Gives two PostgreSQL planner costs as pairs of name and value, both text.
 */
#include "ServerSettings.h"

namespace report {

db::ServerSettings serverSettings()
{
    return {{QStringLiteral("random_page_cost"), QStringLiteral("1.1")},
            {QStringLiteral("cpu_operator_cost"), QStringLiteral("0.001")}};
}

} // namespace report
