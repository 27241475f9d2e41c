#pragma once

#include <QObject>
#include <QStringList>

// Keeps the active language of the library. Languages are numbered from 1. Setting the number is
// passed on to every registered translatable component; the library's windows register none, so
// their texts stay in Portuguese whatever the number.
class TsiLangDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit TsiLangDispatcher(QObject *parent = nullptr);

    QStringList langNames() const { return m_langNames; }
    int activeLanguage() const { return m_activeLanguage; }
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_langNames{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    int m_activeLanguage = 1;
};
