// Guid generation: random_device or the deterministic splitmix64 sequence; see guid.h.
#include "engine/core/guid.h"

#include <mutex>
#include <random>

#include "engine/core/random.h"

namespace engine {
namespace {

// The mutex covers both the device and the seeded state, so a reseed cannot fall between the two
// words of one Guid.
struct GuidSource {
    std::mutex mutex;
    std::random_device device;
    std::optional<uint64_t> deterministicState;
};

GuidSource& Source() {
    static GuidSource source;
    return source;
}

uint64_t DeviceWord(std::random_device& device) {
    // Drawn in its own statement because the operands of | have no fixed evaluation order; the
    // first draw becomes the upper 32 bits.
    const uint64_t high = device();
    return (high << 32) | device();
}

}  // namespace

Guid Guid::New() {
    GuidSource& source = Source();
    std::lock_guard lock(source.mutex);
    if (source.deterministicState) {
        const uint64_t high = detail::SplitMix64(*source.deterministicState);
        const uint64_t low = detail::SplitMix64(*source.deterministicState);
        return Guid(high, low);
    }
    const uint64_t high = DeviceWord(source.device);
    const uint64_t low = DeviceWord(source.device);
    return Guid(high, low);
}

void Guid::SetDeterministicSeed(std::optional<uint64_t> seed) {
    GuidSource& source = Source();
    std::lock_guard lock(source.mutex);
    source.deterministicState = seed;
}

uint32_t Guid::HashCode() const {
    // Equal halves cancel out: Guid(7, 7) folds to 0, and the shifts and multiplications below
    // keep 0 at 0, so it hashes like a default Guid.
    const uint64_t folded64 = _high ^ _low;
    uint32_t h = static_cast<uint32_t>(folded64) ^ static_cast<uint32_t>(folded64 >> 32);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace engine
