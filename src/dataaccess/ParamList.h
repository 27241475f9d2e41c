#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {

// Connection parameters as "name=value" lines. Lookup by name takes the first matching line,
// so a later duplicate never overrides an earlier one.
class ParamList
{
public:
    ParamList() = default;
    explicit ParamList(QStringList lines) : m_lines(std::move(lines)) {}
    static ParamList fromText(const QString &text); // CR LF or LF separated; empty lines dropped

    const QStringList &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    std::optional<QString> value(const QString &name) const;
    QString valueOr(const QString &name, const QString &fallback) const;
    void set(const QString &name, const QString &value); // replaces the first line of that name or appends

private:
    QStringList m_lines;
};

} // namespace db
