#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Every failure reported by the database (or by this layer on its behalf) carries the
// database's own message, unchanged, so that the server can translate it for the user.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace db
