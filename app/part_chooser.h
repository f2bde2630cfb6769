// Which part button the autoplayer taps at a station: each part once first (in an order drawn
// from the seed), then the part whose mounting has raised the car's price most on average, ties
// broken by the seed. Stations and parts are numbered by the caller.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/random.h"

namespace app {

class PartChooser {
public:
    explicit PartChooser(uint32_t seed) : _random(seed) {}

    // A part index in [0, partCount); 0 when partCount is 0 or less.
    int Choose(int station, int partCount);
    // What mounting `part` at `station` added to the car's price.
    void Learn(int station, int part, int64_t gain);

private:
    struct Record {
        int64_t total = 0;
        int count = 0;
        double Average() const { return count > 0 ? static_cast<double>(total) / count : 0.0; }
    };

    engine::Random _random;
    std::map<std::pair<int, int>, Record> _records;
};

}  // namespace app
