/*
 * Converts the upgrade and driving styles to and from their option names. Parsing and printing
 * search the same two tables, so a name that is printed can also be parsed back.
 */
#include "app/play_style.h"

#include <array>
#include <utility>

namespace app {
namespace {

// The sizes are written out, so a new style needs a new row and a larger count; without its row it
// can't be parsed and prints as "?".
constexpr std::array<std::pair<std::string_view, UpgradeStyle>, 3> UPGRADE_NAMES{{
    {"never", UpgradeStyle::Never},
    {"cheapest", UpgradeStyle::Cheapest},
    {"valuable", UpgradeStyle::Valuable},
}};
constexpr std::array<std::pair<std::string_view, DrivingStyle>, 2> DRIVING_NAMES{{
    {"perfect", DrivingStyle::Perfect},
    {"careless", DrivingStyle::Careless},
}};

// The match is exact, including case: "Never" or an empty name gives nullopt, which the caller has
// to handle.
template <class T, size_t N>
std::optional<T> Find(const std::array<std::pair<std::string_view, T>, N>& names,
                      std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// The views point at string literals and so stay valid for the whole run.
template <class T, size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, T>, N>& names, T value) {
    for (const auto& [text, named] : names) {
        if (named == value) {
            return text;
        }
    }
    return "?";
}

}  // namespace

std::optional<UpgradeStyle> PlayStyle::ParseUpgrades(std::string_view name) {
    return Find(UPGRADE_NAMES, name);
}

std::optional<DrivingStyle> PlayStyle::ParseDriving(std::string_view name) {
    return Find(DRIVING_NAMES, name);
}

std::string_view PlayStyle::Name(UpgradeStyle style) {
    return NameOf(UPGRADE_NAMES, style);
}

std::string_view PlayStyle::Name(DrivingStyle style) {
    return NameOf(DRIVING_NAMES, style);
}

std::string PlayStyle::Name() const {
    return std::string(Name(upgrades)) + "+" + std::string(Name(driving));
}

}  // namespace app
