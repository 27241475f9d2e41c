#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// A layout definition that cannot be read: a fault of the definition files, not of the data.
class LayoutError : public std::runtime_error
{
public:
    explicit LayoutError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace report
