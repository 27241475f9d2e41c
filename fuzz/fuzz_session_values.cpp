// The values the host hands over: parameter lines, and the numbers and dates its session binds.
#include "FuzzInput.h"

#include "dataaccess/ParamList.h"
#include "hostdb/SessionValueConversion.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    const db::ParamList params = db::ParamList::fromText(text);
    for (const QString &line : params.lines()) {
        if (line.isEmpty())
            std::abort(); // empty lines are dropped
        params.valueOr(line.section(u'=', 0, 0), {});
    }
    params.value(QStringLiteral("LANGUAGE"));
    hostdb::parseSessionNumber(text);
    if (const auto date = hostdb::parseSessionDate(text); date && date->size() != 19)
        std::abort(); // always "yyyy-MM-dd HH:mm:ss"
    return 0;
}
