#pragma once

#include <exception>

// While one exists, the guard hands the failures of the handlers it runs to it instead of reporting
// them. An action that first moves the focus uses it to learn whether the exit handling of the control
// that had the focus failed, and then stops with that failure.
class FailureCapture
{
public:
    FailureCapture();
    ~FailureCapture();
    FailureCapture(const FailureCapture &) = delete;
    FailureCapture &operator=(const FailureCapture &) = delete;

    // Throws the first captured failure, if any.
    void rethrowIfFailed();

    // Gives a failure to the innermost capture; false when none is active.
    static bool offer(const std::exception_ptr &failure);

private:
    std::exception_ptr m_failure;
    FailureCapture *m_outer;
};
