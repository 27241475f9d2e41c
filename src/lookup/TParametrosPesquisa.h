#pragma once

#include "lookup/PgStyle.h"

#include "dataaccess/Variant.h"

#include <QString>

// The call parameters of the multi-choice lookup, set by the caller before Open and back at these
// defaults after every call.
struct TParametrosPesquisa
{
    QString Sql;
    db::Variant ResultField = db::Variant::fromInt32(1);
    db::Variant DefaultField = db::Variant::fromInt32(2);
    db::Variant DefaultOperator = db::Variant::fromInt32(3);
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch; // not consulted: the search controls are always shown
    bool utilizaMultiplasSelecao = false;
};
