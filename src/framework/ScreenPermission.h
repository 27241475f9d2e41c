#pragma once

#include <QString>

#include <functional>

// The question a screen asks before it offers an action: may the user do `acao` on screen `tela`?
// The library wires it to its shared permission routine; until then every action is allowed.
class ScreenPermission
{
public:
    using Check = std::function<bool(const QString &acao, const QString &tela)>;

    static bool allows(const QString &acao, const QString &tela);
    // An empty check allows everything.
    static void setCheck(Check check);
};
