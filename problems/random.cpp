// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <atomic>
#include <chrono>

namespace quorvel {

namespace {
    std::uint64_t splitmix64(std::uint64_t& x)
    {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
}

void Rng::reseed(std::uint64_t seed)
{
    // splitmix64 expands any seed, 0 included, into a state that is never all zero.
    for (auto& word : m_s)
        word = splitmix64(seed);
}

std::uint64_t Rng::clockSeed()
{
    // Two clicks within one clock tick must still get different seeds.
    static std::atomic<std::uint64_t> counter { 0 };
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ticks ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15ULL);
}

} // namespace quorvel
