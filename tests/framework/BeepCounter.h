#pragma once

#include "framework/SystemBeep.h"

// Counts the system beeps while it lives, instead of sounding them.
struct BeepCounter
{
    int count = 0;
    BeepCounter() { SystemBeep::setSound([this] { ++count; }); }
    ~BeepCounter() { SystemBeep::setSound({}); }
};
