/*
 * Returns a copy of the services, with logo and user name callbacks replaced only in builds that
 * define TALVO_LAYOUTS_WITH_SHARED.
 */
#include "LayoutServices.h"

#ifdef TALVO_LAYOUTS_WITH_SHARED
#include "shared/U_TALVO.h"
#endif

namespace report {

LayoutServices LayoutServices::withSharedRoutines() const
{
    LayoutServices services = *this;
#ifdef TALVO_LAYOUTS_WITH_SHARED
    services.logotipoEmpresa = [] { return GetLogotipoEmpresa(); };
    services.usuario = [] { return GetUsuario(); };
#endif
    return services;
}

} // namespace report
