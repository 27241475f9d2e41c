// Statement tokenizer and the named-parameter scan: never crash, and tokens give the text back whole.
#include "FuzzInput.h"

#include "dataaccess/SqlDialect.h"
#include "dataaccess/SqlToken.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzzText(data, size);
    const QVector<db::SqlToken> tokens = db::tokenizeSql(sql);
    if (db::joinTokens(tokens) != sql)
        std::abort();
    for (const QString &name : db::SqlDialect::parameterNames(sql))
        if (name.isEmpty())
            std::abort();
    return 0;
}
