#pragma once

#include <functional>

class QObject;

// The type of every click, enter, exit and change handler: it receives the object that fired it.
using NotifyEvent = std::function<void(QObject *sender)>;
