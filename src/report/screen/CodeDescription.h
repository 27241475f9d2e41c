#pragma once

#include "dataaccess/Variant.h"

#include <QString>

namespace report {

// What a code field's description shows: "<Todos>" for no code, the name found for it, or
// "<Não cadastrado>" when no row has that code. A code that is not found never keeps the name of
// the code typed before it, so the page header cannot print another code's name.
struct CodeDescription
{
    QString text;
    bool unknown = false;

    static CodeDescription of(double codigo, const db::Variant &found);
    static QString todos();
    static QString naoCadastrado();
};

} // namespace report
