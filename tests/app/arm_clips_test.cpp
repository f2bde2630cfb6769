// The robotic arms' authored clips. A station swaps its arm's work clip for the one of the car
// body it has just mounted while that clip is still playing (the swap happens inside the
// MountPart event, and the animator keeps the play time), so every clip that can replace it must
// call the arm's operations at the same moments: an event later in the new clip than in the old
// one would fire a second time and mount a second part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_library.h"

namespace {

// The override files the game scene names for the arms, in its GameManager's table.
std::vector<std::string> OverrideFiles() {
    std::ifstream stream(std::filesystem::path(CARFACTORY_ASSETS_DIR) / "scenes/game.json");
    const nlohmann::json scene = nlohmann::json::parse(stream);
    std::vector<std::string> files;
    for (const nlohmann::json& object : scene["objects"]) {
        for (const nlohmann::json& component :
             object.value("components", nlohmann::json::array())) {
            if (component["type"] != "GameManager") {
                continue;
            }
            for (const nlohmann::json& byBody :
                 component["fields"]["_overrideAnimators"]["valueData"]) {
                for (const nlohmann::json& file : byBody["valueData"]) {
                    files.push_back(file.get<std::string>());
                }
            }
        }
    }
    return files;
}

TEST(ArmClipsTest, EveryBodysWorkClipMountsAndFinishesWhenTheBaseClipDoes) {
    engine::AnimationLibrary library(CARFACTORY_ASSETS_DIR);
    std::string error;
    const auto base = library.GetClip("animations/arm.json#Work", error);
    ASSERT_NE(base, nullptr) << error;
    ASSERT_EQ(base->Events().size(), 3u);
    const std::vector<std::string> files = OverrideFiles();
    ASSERT_EQ(files.size(), 3u) << "one work clip per car body";
    for (const std::string& file : files) {
        const auto clip = library.GetClip(file + "#Work", error);
        ASSERT_NE(clip, nullptr) << error;
        ASSERT_EQ(clip->Events().size(), base->Events().size()) << file;
        for (size_t i = 0; i < base->Events().size(); ++i) {
            EXPECT_EQ(clip->Events()[i].operation, base->Events()[i].operation) << file;
            EXPECT_FLOAT_EQ(clip->Events()[i].time, base->Events()[i].time) << file;
        }
        EXPECT_FLOAT_EQ(clip->Length(), base->Length()) << file << ": the arm leaves work then";
    }
}

}  // namespace
