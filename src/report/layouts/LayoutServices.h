#pragma once

#include "dataaccess/Variant.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace report {

// What the layouts' before-print steps ask of the rest of the library. The report screen supplies
// its fields; the database routines come from the shared unit (withSharedRoutines). Tests give
// their own, so no database is needed to produce a layout.
struct LayoutServices
{
    std::function<std::optional<QImage>()> logotipoEmpresa; // the current company's logo
    std::function<QString()> usuario;                       // the database user's name
    std::function<QString()> almoxarifadoCodigo;            // text of the screen's warehouse code field
    std::function<QString()> almoxarifadoDescricao;         // the description shown beside that field
    std::function<bool()> planoContaUnificado;              // "Plano_contas_unificado" was 1 on show
    std::function<db::Variant()> razaoSocial;               // company list's current row, for the header
    std::function<QDateTime()> clock;                       // production time stamp; system clock if unset

    // The same services with the logo and the user name read through GetLogotipoEmpresa and
    // GetUsuario, when the library is built with its shared routines.
    LayoutServices withSharedRoutines() const;
};

} // namespace report
