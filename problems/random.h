// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quorvel {

// The source of R(n): a uniform integer in [0, n) for n >= 1. Passed to every generator and to the
// shuffle so that tests and tools can pin the draws.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::int32_t R(std::int32_t n) = 0;
};

// xoshiro256** with Lemire's multiply-and-reject range reduction: no modulo bias.
class Rng final : public RandomSource {
public:
    explicit Rng(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::int32_t R(std::int32_t n) override { return bounded(n); }

    // Inlined fast path for callers that hold the concrete type.
    std::int32_t bounded(std::int32_t n)
    {
        const auto range = static_cast<std::uint32_t>(n);
        std::uint64_t m = std::uint64_t { next32() } * range;
        auto low = static_cast<std::uint32_t>(m);
        if (low < range) {
            const std::uint32_t threshold = -range % range;
            while (low < threshold) {
                m = std::uint64_t { next32() } * range;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::int32_t>(m >> 32);
    }

    // A fresh seed from the clock, different for each call.
    static std::uint64_t clockSeed();

private:
    std::uint32_t next32() { return static_cast<std::uint32_t>(next64() >> 32); }
    std::uint64_t next64()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const std::uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t m_s[4] {};
};

// Replays a recorded stream: each R(n) takes the next number and returns it mod n. Pins the exact
// order of draws for tests and the developer tools.
class ReplayRandom final : public RandomSource {
public:
    struct Exhausted : std::runtime_error {
        Exhausted()
            : std::runtime_error("the recorded random stream has ended")
        {
        }
    };

    explicit ReplayRandom(std::vector<std::uint64_t> stream)
        : m_stream(std::move(stream))
    {
    }
    std::int32_t R(std::int32_t n) override
    {
        if (m_next >= m_stream.size())
            throw Exhausted();
        return static_cast<std::int32_t>(m_stream[m_next++] % static_cast<std::uint64_t>(n));
    }
    std::size_t consumed() const { return m_next; }

private:
    std::vector<std::uint64_t> m_stream;
    std::size_t m_next = 0;
};

} // namespace quorvel
