/*
 * Turns a code and its lookup result into a caption; code 0 wins over whatever was found, and only
 * a null result counts as unknown.
 */
#include "CodeDescription.h"

namespace report {

QString CodeDescription::todos()
{
    return QStringLiteral("<Todos>");
}

QString CodeDescription::naoCadastrado()
{
    return QStringLiteral("<Não cadastrado>");
}

CodeDescription CodeDescription::of(double codigo, const db::Variant &found)
{
    if (codigo == 0)
        return {todos(), false};
    if (found.isNull())
        return {naoCadastrado(), true};
    return {found.toString(), false};
}

} // namespace report
