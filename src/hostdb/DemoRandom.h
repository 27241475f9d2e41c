#pragma once

#include <QtGlobal>

namespace hostdb {

// SplitMix64: a small generator whose sequence is the same on every platform and library version,
// which the standard distributions do not promise.
class DemoRandom
{
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    int between(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double probability) { return unit() < probability; }
    template<typename List>
    const auto &pick(const List &list) { return list[between(0, int(list.size()) - 1)]; }

private:
    quint64 m_state;
};

} // namespace hostdb
