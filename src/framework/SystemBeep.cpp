/*
 * Plays through one replaceable function shared by the whole process, and falls back to
 * QApplication's beep while it is empty.
 */
#include "framework/SystemBeep.h"

#include <QApplication>

namespace {
std::function<void()> &sound()
{
    static std::function<void()> replacement;
    return replacement;
}
} // namespace

void SystemBeep::play()
{
    if (sound())
        sound()();
    else
        QApplication::beep();
}

void SystemBeep::setSound(std::function<void()> replacement)
{
    sound() = std::move(replacement);
}
