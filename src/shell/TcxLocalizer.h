#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// Texts of the component suite's own controls, read from an INI file with one section per language.
class TcxLocalizer : public QObject
{
    Q_OBJECT
public:
    explicit TcxLocalizer(QObject *parent = nullptr);

    // Reads the file (shared for reading and writing by other processes). Throws when it cannot.
    void loadFromFile(const QString &path);
    QStringList languages() const { return m_languages; }
    void setLanguageIndex(int index) { m_languageIndex = index; }
    int languageIndex() const { return m_languageIndex; }
    void setActive(bool active) { m_active = active; }
    bool active() const { return m_active; }
    // The text for `key` in the chosen language, or `fallback` while inactive or without it.
    QString text(const QString &key, const QString &fallback) const;

private:
    QStringList m_languages;
    QHash<QString, QHash<QString, QString>> m_texts;
    int m_languageIndex = 0;
    bool m_active = false;
};
