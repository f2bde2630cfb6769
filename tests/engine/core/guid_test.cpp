// Guid: reproducible sequences under a deterministic seed, and a hash that uses every bit.
#include "engine/core/guid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The deterministic seed is process-wide; every test leaves it off again.
class GuidTest : public ::testing::Test {
protected:
    void TearDown() override { Guid::SetDeterministicSeed(std::nullopt); }

    static std::vector<Guid> Take(int count) {
        std::vector<Guid> guids;
        for (int i = 0; i < count; ++i) {
            guids.push_back(Guid::New());
        }
        return guids;
    }
};

TEST_F(GuidTest, DeterministicSeedRepeatsItsSequence) {
    Guid::SetDeterministicSeed(123);
    const std::vector<Guid> first = Take(5);
    Guid::SetDeterministicSeed(123);
    EXPECT_EQ(Take(5), first);

    Guid::SetDeterministicSeed(124);
    const std::vector<Guid> other = Take(5);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(other[i], first[i]);
    }
    EXPECT_NE(first[0], first[1]);
}

TEST_F(GuidTest, ClearingTheSeedGoesBackToFreshValues) {
    Guid::SetDeterministicSeed(123);
    const std::vector<Guid> seeded = Take(3);
    Guid::SetDeterministicSeed(std::nullopt);
    const Guid a = Guid::New();
    const Guid b = Guid::New();
    EXPECT_NE(a, b);
    EXPECT_EQ(std::count(seeded.begin(), seeded.end(), a), 0);
    EXPECT_NE(a, Guid());
}

// Many threads drawing from one seeded sequence must neither lose nor repeat a value.
TEST_F(GuidTest, ConcurrentCallersShareTheSeededSequence) {
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    Guid::SetDeterministicSeed(55);
    const std::vector<Guid> sequential = Take(THREADS * PER_THREAD);

    Guid::SetDeterministicSeed(55);
    std::vector<std::vector<Guid>> perThread(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&perThread, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                perThread[t].push_back(Guid::New());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    auto key = [](const Guid& g) { return std::pair(g.High(), g.Low()); };
    std::set<std::pair<uint64_t, uint64_t>> expected, actual;
    for (const Guid& g : sequential) {
        expected.insert(key(g));
    }
    for (const auto& list : perThread) {
        for (const Guid& g : list) {
            actual.insert(key(g));
        }
    }
    EXPECT_EQ(actual, expected);
}

// Flipping any one of the 128 bits must change the hash, so no part of the value is dropped.
TEST_F(GuidTest, HashChangesWithEverySingleBit) {
    const Guid base(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull);
    const uint32_t baseHash = base.HashCode();
    for (int bit = 0; bit < 128; ++bit) {
        const uint64_t highFlip = bit < 64 ? 1ull << bit : 0;
        const uint64_t lowFlip = bit >= 64 ? 1ull << (bit - 64) : 0;
        const Guid flipped(base.High() ^ highFlip, base.Low() ^ lowFlip);
        EXPECT_NE(flipped.HashCode(), baseHash) << "bit " << bit;
    }
}

TEST_F(GuidTest, HashesOfASeededSequenceRarelyCollide) {
    Guid::SetDeterministicSeed(9);
    std::set<uint32_t> hashes;
    constexpr int COUNT = 10000;
    for (const Guid& g : Take(COUNT)) {
        hashes.insert(g.HashCode());
    }
    // About 0.01 collisions are expected among 10000 random 32-bit values.
    EXPECT_GE(hashes.size(), static_cast<std::size_t>(COUNT - 2));
}

}  // namespace
}  // namespace engine
