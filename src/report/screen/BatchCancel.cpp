/*
 * Keeps one process-wide flag behind every BatchCancel object, so a static request reaches them
 * all.
 */
#include "BatchCancel.h"

#include <atomic>

namespace report {

namespace {
std::atomic<bool> cancelRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");
} // namespace

// Relaxed order is enough: the flag guards no other data.
void BatchCancel::request() noexcept { cancelRequested.store(true, std::memory_order_relaxed); }
bool BatchCancel::requested() noexcept { return cancelRequested.load(std::memory_order_relaxed); }
void BatchCancel::reset() noexcept { cancelRequested.store(false, std::memory_order_relaxed); }

} // namespace report
