// An engine whose assets folder is a fresh temporary folder, driven frame by frame through the
// real frame loop; log lines are captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/temp_folder.h"

namespace fixtures {

// Holds the assets folder so that it is made before the engine that reads from it.
struct AnimatorAssetsHolder {
    TempFolder assets;
};

class AnimatorFixture : public ::testing::Test, public AnimatorAssetsHolder, public EngineFixture {
protected:
    AnimatorFixture() : EngineFixture(assets.Path()) {
        _previousSink = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    ~AnimatorFixture() override { engine::Log::SetSink(_previousSink); }

    // One frame that lasted `seconds`.
    void Step(float seconds) { EngineFixture::Step(1, seconds); }
    void Steps(int count, float seconds) { EngineFixture::Step(count, seconds); }

    // Writes `text` to `path` under the assets folder.
    void WriteAsset(const std::string& path, std::string_view text) {
        const std::filesystem::path file = assets.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    bool Logged(std::string_view part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // A clip moving its node's local position linearly through `keys` (time, x).
    static std::shared_ptr<engine::AnimationClip> MoveClip(
        std::string name, std::vector<std::pair<float, float>> keys, bool loop = false) {
        auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
        engine::AnimationTrack track;
        for (auto [at, x] : keys) {
            track.keys.push_back({at, engine::Vec4(x, 0, 0, 0)});
            clip->SetLength(std::max(clip->Length(), at));
        }
        clip->AddTrack(std::move(track));
        clip->SetLoop(loop);
        return clip;
    }

    std::vector<std::string> logLines;

private:
    engine::Log::Sink _previousSink;
};

}  // namespace fixtures
