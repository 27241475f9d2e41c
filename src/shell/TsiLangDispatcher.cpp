#include "TsiLangDispatcher.h"

TsiLangDispatcher::TsiLangDispatcher(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

void TsiLangDispatcher::setActiveLanguage(int language)
{
    // A number outside the known languages is only recorded.
    m_activeLanguage = language;
    emit languageChanged(language);
}
