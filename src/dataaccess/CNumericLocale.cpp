#include "CNumericLocale.h"

namespace db {

CNumericLocale::CNumericLocale()
{
    // Only LC_NUMERIC changes: the thread keeps the rest of the locale it had (its text encoding
    // among them).
    const locale_t base = duplocale(uselocale(locale_t(0)));
    if (!base)
        return;
    m_own = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!m_own) {
        freelocale(base);
        return;
    }
    m_previous = uselocale(m_own);
}

CNumericLocale::~CNumericLocale()
{
    if (!m_own)
        return;
    uselocale(m_previous);
    freelocale(m_own);
}

locale_t CNumericLocale::c()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

} // namespace db
