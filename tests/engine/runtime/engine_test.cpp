/*
 * Runs a whole engine on scene files written to a temporary folder. One test loads two scenes in a
 * row and checks what is kept, what is replaced and what is reported, then tries a file that does
 * not exist. The other loads a tween written in JSON and lets the frame loop play it. In both,
 * component types are registered before the load that names them.
 */
#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/runtime/engine_components.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Marks its own node while the load wakes it, so the mark is already in place when the second load
// follows with no frame run in between.
class Keeper : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Keeper";

protected:
    void Awake() override { GetScene()->MarkSurviveSceneLoads(Node()); }
};

void Write(const std::filesystem::path& file, const char* text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // LoadScene reads it.
    std::ofstream(file) << text;
}

TEST(EngineTest, LoadingASceneKeepsSurvivorsAndReportsTheBuildIndex) {
    fixtures::TempFolder folder;
    Write(folder.Path() / "first.json", R"({"name": "First", "buildIndex": 0, "objects": [
        {"name": "manager", "components": [{"type": "Keeper"}]}, {"name": "level"}]})");
    Write(folder.Path() / "second.json", R"({"name": "Second", "buildIndex": 3, "objects": [
        {"name": "other"}]})");
    engine::Engine engine(folder.Path());
    engine.Registry().Register<Keeper>();
    std::vector<int> loaded;
    engine.OnSceneLoaded.Subscribe([&loaded](int index) { loaded.push_back(index); });

    ASSERT_TRUE(engine.LoadScene(folder.Path() / "first.json").ok);
    // A Ref turns false once its node is destroyed, so survival can be checked after the next load
    // without touching a dead pointer.
    engine::Ref<engine::SceneNode> manager(engine.GetScene().FindNode("manager"));
    ASSERT_TRUE(engine.LoadScene(folder.Path() / "second.json").ok);

    EXPECT_EQ(loaded, (std::vector<int>{0, 3}));
    EXPECT_EQ(engine.GetScene().Name(), "Second");
    EXPECT_TRUE(manager) << "marked to survive scene loads";
    EXPECT_EQ(engine.GetScene().FindNode("level"), nullptr);
    EXPECT_NE(engine.GetScene().FindNode("other"), nullptr);

    const engine::LoadResult broken = engine.LoadScene(folder.Path() / "missing.json");
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.error.find("missing.json"), std::string::npos) << broken.error;
    EXPECT_EQ(loaded.size(), 2u) << "a failed load raises nothing";
}

TEST(EngineTest, AuthoredTweenFromASceneFilePlaysAndAnswersToItsId) {
    fixtures::TempFolder folder;
    Write(folder.Path() / "spin.json", R"({"objects": [{"name": "wheel", "components": [
        {"type": "TweenAnimation", "fields": {"id": "Spin", "kind": "LocalRotateAdd",
         "endValue": [90, 0, 0], "duration": 1, "ease": "Linear", "loops": -1,
         "loopType": "Incremental"}}]}]})");
    engine::Engine engine(folder.Path());
    engine::RegisterEngineComponents(engine.Registry());
    const engine::LoadResult loaded = engine.LoadScene(folder.Path() / "spin.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    engine::SceneNode& wheel = *engine.GetScene().FindNode("wheel");
    // Thirty frames are half a second, half of the one-second linear turn: 90 * 0.5 = 45 degrees.
    engine.Loop().RunFrames(30);  // started by the first-frame call, it plays from that frame on
    EXPECT_NEAR(wheel.LocalEulerAngles().x, 45.0f, 1.0f);
    // The count returned is the number of tweens paused, so 1 shows that the id written in the
    // file reached the running tween.
    EXPECT_EQ(engine::Tweens::PauseById("Spin"), 1);
    const engine::Quat paused = wheel.LocalRotation();
    engine.Loop().RunFrames(30);
    EXPECT_EQ(wheel.LocalRotation(), paused);
}

}  // namespace
