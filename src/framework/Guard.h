#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

// Runs one event handler so that no exception reaches Qt's event loop: the silent abort is dropped
// without a word, any other failure goes to the application-wide exception handler.
void runGuarded(const std::function<void()> &handler) noexcept;

namespace guard_detail {
template <typename Receiver, typename Slot, typename... Args>
void invoke(Receiver *receiver, Slot &slot, Args &&...args)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        if constexpr (std::is_invocable_v<Slot &, Receiver *, Args...>)
            std::invoke(slot, receiver, std::forward<Args>(args)...);
        else
            std::invoke(slot, receiver);
    } else {
        if constexpr (std::is_invocable_v<Slot &, Args...>)
            std::invoke(slot, std::forward<Args>(args)...);
        else
            std::invoke(slot);
    }
}
} // namespace guard_detail

// Connects a signal to a member handler (or to a functor living as long as `receiver`) that runs
// through the guard. The handler takes all the signal's arguments or none.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection guardedConnect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    return QObject::connect(sender, signal, receiver, [receiver, slot](auto &&...args) mutable {
        runGuarded([&] { guard_detail::invoke(receiver, slot, std::forward<decltype(args)>(args)...); });
    });
}
