/*
 * Keeps one check for the whole process in a function-local static, created on first use, and
 * answers true while it is empty.
 */
#include "framework/ScreenPermission.h"

namespace {
ScreenPermission::Check &check()
{
    static ScreenPermission::Check installed;
    return installed;
}
} // namespace

bool ScreenPermission::allows(const QString &acao, const QString &tela)
{
    return check() ? check()(acao, tela) : true;
}

void ScreenPermission::setCheck(Check replacement)
{
    check() = std::move(replacement);
}
