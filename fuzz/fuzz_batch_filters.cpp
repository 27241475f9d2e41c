// The filters of a report run without a user: a message for bad input, never a crash.
#include "FuzzInput.h"

#include "report/screen/ReportBatchFilters.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        report::ReportBatchFilters::parse(fuzzText(data, size));
    } catch (const std::invalid_argument &) {
    }
    return 0;
}
