/*
 * Keeps nested captures as a stack linked through m_outer, so they must be destroyed in reverse
 * order of creation.
 */
#include "framework/FailureCapture.h"

namespace {
FailureCapture *innermost = nullptr;
}

FailureCapture::FailureCapture()
    : m_outer(innermost)
{
    innermost = this;
}

FailureCapture::~FailureCapture()
{
    innermost = m_outer;
}

void FailureCapture::rethrowIfFailed()
{
    if (m_failure) {
        std::exception_ptr failure = m_failure;
        m_failure = nullptr;
        std::rethrow_exception(failure);
    }
}

bool FailureCapture::offer(const std::exception_ptr &failure)
{
    if (!innermost)
        return false;
    // While one failure is held, later ones are dropped yet still reported as taken.
    if (!innermost->m_failure)
        innermost->m_failure = failure;
    return true;
}
