#pragma once

#include <exception>

// The silent abort: cancels the user action in progress without any message. Validations that have
// already told the user what is wrong end with it; the guard drops it without a word.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operação cancelada"; }
};
