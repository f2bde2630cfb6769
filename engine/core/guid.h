// 128-bit unique identifiers. Normally drawn from std::random_device; a deterministic seed turns
// them into a reproducible sequence, which is how test runs make the game's chance repeatable.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Guid {
public:
    constexpr Guid() = default;
    constexpr Guid(uint64_t high, uint64_t low) : _high(high), _low(low) {}

    // A fresh identifier. Safe to call from any thread.
    static Guid New();
    // With a seed, every later New() comes from splitmix64 started at that seed (high word
    // first), so the same seed repeats the same identifiers; nullopt goes back to
    // std::random_device. Setting the same seed again restarts its sequence.
    static void SetDeterministicSeed(std::optional<uint64_t> seed);

    uint64_t High() const { return _high; }
    uint64_t Low() const { return _low; }
    // The 128 bits XOR-folded to 32 and then mixed (murmur3's finaliser), so a change to any
    // single bit changes the hash.
    uint32_t HashCode() const;

    bool operator==(const Guid&) const = default;

private:
    uint64_t _high = 0;
    uint64_t _low = 0;
};

}  // namespace engine
