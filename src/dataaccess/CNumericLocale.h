#pragma once

#include <locale.h>

namespace db {

// The C library's number conversions (printf's %f and %g, strtod) follow LC_NUMERIC, which a host
// or Qt's application object may have set to the user's "pt_BR.UTF-8": 188.49 then comes out as
// "188,49". File formats and statement texts need the point whatever the process's locale says.
// While an object lives, the calling thread alone converts numbers the C way; the process's locale
// and the host's other threads are never touched.
class CNumericLocale
{
public:
    CNumericLocale();
    ~CNumericLocale(); // the thread's previous locale again
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

    // The C locale for the "_l" conversions (strtod_l), created once.
    static locale_t c();

private:
    locale_t m_own = locale_t(0);
    locale_t m_previous = locale_t(0);
};

} // namespace db
