/*
 * Formats one finished level as a readable line or as a CSV row. Both print the parts through Part
 * and the fractional figures through TextFormat::Decimal. The header and the row are tied together
 * only by the order of their columns, so a column added, moved or removed in one has to change in
 * the other.
 */
#include "app/level_report.h"

#include "app/text_format.h"

namespace app {
namespace {

// Part 0 is a real button and prints "0"; only a negative index, such as the initial -1, prints
// "-".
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

// Neither the header nor a row ends in a line break, so the caller adds it.
std::string LevelReport::CsvHeader() {
    return "style,upgrades,driving,seed,level,money_before,upgrades_bought,upgrade_cost,upgraded,"
           "body_level,wheels_level,engine_level,upgrades_left,body_part,wheels_part,engine_part,"
           "car_price,cars,"
           "damage,hits,checkpoints,gates,restarts,income,money_after,seconds,game_time";
}

// Fields are joined without quoting, so `upgraded` must hold no comma; its entries are separated
// by semicolons.
std::string LevelReport::CsvRow(const PlayStyle& style, uint32_t seed) const {
    std::string row = style.Name() + "," + std::string(PlayStyle::Name(style.upgrades)) + "," +
                      std::string(PlayStyle::Name(style.driving)) + "," + std::to_string(seed) +
                      "," + std::to_string(level) + "," + std::to_string(moneyBefore) + "," +
                      std::to_string(upgrades) + "," + std::to_string(upgradeCost) + "," + upgraded;
    // The array order body, wheels, engine has to match the three level columns of the header, and
    // likewise for the parts below.
    for (const int stationLevel : stationLevels) {
        row += "," + std::to_string(stationLevel);
    }
    row += "," + std::to_string(upgradesLeft);
    for (const int part : parts) {
        row += "," + Part(part);
    }
    row += "," + std::to_string(carPrice) + "," + std::to_string(cars) + "," +
           TextFormat::Decimal(damage, 3) + "," + std::to_string(hits) + "," +
           std::to_string(checkpoints) + "," + std::to_string(gates) + "," +
           std::to_string(restarts) + "," + std::to_string(income) + "," + std::to_string(money) +
           "," + TextFormat::Decimal(seconds, 3) + "," + TextFormat::Decimal(gameTime, 3);
    return row;
}

}  // namespace app
