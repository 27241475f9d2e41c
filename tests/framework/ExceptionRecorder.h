#pragma once

#include "framework/LibraryApplication.h"

#include <QStringList>

// Takes the place of the application-wide exception handler while it lives.
struct ExceptionRecorder
{
    QStringList failures;
    ExceptionRecorder()
    {
        LibraryApplication::setOnException(
            [this](const std::exception_ptr &failure) { failures << LibraryApplication::failureText(failure); });
    }
    ~ExceptionRecorder() { LibraryApplication::setOnException({}); }
};
