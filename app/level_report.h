// What the autoplayer reports of one level it completed, as one line:
//   level 3: parts body=2 wheels=1 engine=0, car price 412, cars 7, damage 0.25, income 2163,
//   money 2519, upgrades 1, restarts 0
// (on one line). Parts are the part buttons tapped at each station ("-" for none), the car price
// the finished car's price, cars and damage those of the truck at the sale, income the sale's
// income, money the balance once the income has arrived, upgrades the workstation upgrades bought
// on the home screen before the level, restarts the failed deliveries driven again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

    std::string Line() const;
};

}  // namespace app
