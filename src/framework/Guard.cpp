/*
 * Runs a handler and sorts its failure: an active capture takes it first, silent aborts included,
 * then EAbort is dropped, and the rest goes to LibraryApplication::handleException.
 */
#include "framework/Guard.h"

#include "framework/EAbort.h"
#include "framework/FailureCapture.h"
#include "framework/LibraryApplication.h"

namespace {
bool isSilentAbort(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr is tested; it must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

void runGuarded(const std::function<void()> &handler) noexcept
{
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reported outside the catch block: the handler may run a modal message loop.
    if (!failure || FailureCapture::offer(failure) || isSilentAbort(failure))
        return;
    LibraryApplication::handleException(failure);
}
