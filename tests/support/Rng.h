#pragma once

#include <cstddef>
#include <cstdint>

namespace test {

// Deterministic numbers for generated cases: the same seed gives the same cases on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed) {}
    int below(int n)
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return int(s_ % std::uint32_t(n));
    }
    bool coin() { return below(2) == 0; }
    template <class T, std::size_t N>
    const T& of(const T (&a)[N]) { return a[std::size_t(below(int(N)))]; }

private:
    std::uint32_t s_;
};

} // namespace test
