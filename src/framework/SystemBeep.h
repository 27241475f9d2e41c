#pragma once

#include <functional>

// The system's default beep, with which controls refuse a key. Tests replace the sound by a counter.
class SystemBeep
{
public:
    static void play();
    // An empty function restores the platform's beep.
    static void setSound(std::function<void()> sound);
};
