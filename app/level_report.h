// What the autoplayer reports of one level it completed, as one line:
//   level 3: parts body=2 wheels=1 engine=0, car price 412, cars 7, damage 0.25, income 2163,
//   money 2519, upgrades 1, restarts 0
// (on one line). Parts are the part buttons tapped at each station ("-" for none), the car price
// the finished car's price, cars and damage those of the truck at the sale, income the sale's
// income, money the balance once the income has arrived, upgrades the workstation upgrades bought
// on the home screen before the level, restarts the failed deliveries driven again.
//
// With --report the same level is also a row of a CSV table (CsvHeader names the columns), with
// the style played and the seed, the money on the home screen before any upgrade, what the
// upgrades cost and which stations they raised to which level ("wheels:2;body:2"), the stations'
// levels while the car was built and what every upgrade still to buy would cost, the traffic hits
// and checkpoints driven through over every attempt, the checkpoints on the route, the game seconds
// the level took and the game time at its end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/play_style.h"

namespace app {

struct LevelReport {
    int level = 0;
    std::array<int, 3> parts{-1, -1, -1};  // body, wheels, engine
    int64_t carPrice = 0;
    int cars = 0;
    float damage = 0.0f;
    int64_t income = 0;
    int64_t money = 0;
    int upgrades = 0;
    int restarts = 0;

    int64_t moneyBefore = 0;
    int64_t upgradeCost = 0;
    std::string upgraded;
    std::array<int, 3> stationLevels{0, 0, 0};  // body, wheels, engine
    int64_t upgradesLeft = 0;
    int hits = 0;
    int checkpoints = 0;
    int gates = 0;
    double seconds = 0.0;
    double gameTime = 0.0;

    std::string Line() const;
    static std::string CsvHeader();
    std::string CsvRow(const PlayStyle& style, uint32_t seed) const;
};

}  // namespace app
