#include "app/level_report.h"

#include "app/text_format.h"

namespace app {
namespace {

std::string Part(int index) {
    return index < 0 ? "-" : std::to_string(index);
}

}  // namespace

std::string LevelReport::Line() const {
    return "level " + std::to_string(level) + ": parts body=" + Part(parts[0]) +
           " wheels=" + Part(parts[1]) + " engine=" + Part(parts[2]) + ", car price " +
           std::to_string(carPrice) + ", cars " + std::to_string(cars) + ", damage " +
           TextFormat::Decimal(damage, 3) + ", income " + std::to_string(income) + ", money " +
           std::to_string(money) + ", upgrades " + std::to_string(upgrades) + ", restarts " +
           std::to_string(restarts);
}

}  // namespace app
