// How the autoplayer plays: what it does with its money on the home screen and how it drives.
// Styles combine one of each; their names are those of the --upgrades and --driving options.
//
//   upgrades  never      buys nothing (only selects stations while the tutorial asks for it)
//             cheapest   buys the cheapest upgrade it can afford, as often as it can
//             valuable   saves for the upgrade that adds most to a car's price per unit of
//                        money, and buys only that one
//   driving   perfect    keeps off the traffic and drives through every checkpoint it can reach
//             careless   steers into the traffic it meets, ignores the checkpoints and presses
//                        Retry when the truck arrives wrecked
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

enum class UpgradeStyle { Never, Cheapest, Valuable };
enum class DrivingStyle { Perfect, Careless };

struct PlayStyle {
    UpgradeStyle upgrades = UpgradeStyle::Cheapest;
    DrivingStyle driving = DrivingStyle::Perfect;

    static std::optional<UpgradeStyle> ParseUpgrades(std::string_view name);
    static std::optional<DrivingStyle> ParseDriving(std::string_view name);
    static std::string_view Name(UpgradeStyle style);
    static std::string_view Name(DrivingStyle style);
    // "cheapest+perfect".
    std::string Name() const;
};

}  // namespace app
