// Layout definitions: a fault of a definition is reported as such, never a crash.
#include "reportengine/LayoutError.h"
#include "reportengine/LayoutLoader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        // No include folder: an include names nothing that can be read, as a definition must not.
        report::LayoutLoader::loadJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                       QStringLiteral("/nao-existe"), QStringLiteral("fuzz.json"));
    } catch (const report::LayoutError &) {
    }
    return 0;
}
