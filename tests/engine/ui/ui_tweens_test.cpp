// Fading images, labels and canvas groups: the alpha over the frames, and the tween dying with
// what it fades.
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/tween_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::CanvasGroup;
using engine::Ease;
using engine::Tween;
using engine::UiTweens;
using engine::Vec4;

constexpr float QUARTER = 0.25f;

class UiTweensTest : public fixtures::UiFixture {
protected:
    // UiTweens::Fade is given no tween system in these tests, so the fixture makes its own one
    // current before a test body runs.
    UiTweensTest() { tweens.MakeCurrent(); }

    // A frame in the frame loop's order: tweens before the interface's update.
    void TweenStep(float seconds) {
        // The frame's delta has to be set first, because the tween and interface updates below
        // read it back from the clock.
        time.BeginFrame(seconds);
        scene.RunStart();
        scene.RunUpdate();
        scene.RunRoutines();
        tweens.Update(time.DeltaTime(), time.UnscaledDeltaTime());
        scene.RunLateUpdate();
        ui.Update(time.UnscaledDeltaTime());
        // Nodes marked for destruction go last, after every update of the frame has run.
        scene.FlushDestroyed();
    }

    engine::TweenSystem tweens;
};

TEST_F(UiTweensTest, FadesTheAlphaOverTheFrames) {
    engine::SceneNode& canvas = MakeCanvas("hud");
    engine::Image& image = MakeImage(canvas, "banner", {0, 0}, {100, 100});
    auto& label =
        MakeRect(canvas, "title", {0, 0}, {100, 100}).Node().AddComponent<engine::TextLabel>();
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    struct Case {
        const char* name;
        float start;
        float end;
        // Makes the tween on demand, so that each case can set its start alpha before its fade
        // exists.
        std::function<Tween(float end)> fade;
        std::function<float()> alpha;
        std::function<void(float)> setAlpha;
    };
    const Case cases[] = {
        {"image out", 1.0f, 0.0f, [&](float end) { return UiTweens::Fade(&image, end, 1.0f); },
         [&] { return image.Color().w; },
         [&](float a) {
             image.SetColor({0.2f, 0.4f, 0.6f, a});
         }},
        {"label in", 0.0f, 0.8f, [&](float end) { return UiTweens::Fade(&label, end, 1.0f); },
         [&] { return label.Color().w; },
         [&](float a) {
             label.SetColor({0.2f, 0.4f, 0.6f, a});
         }},
        {"group out", 1.0f, 0.0f, [&](float end) { return UiTweens::Fade(&group, end, 1.0f); },
         [&] { return group.Alpha(); }, [&](float a) { group.SetAlpha(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start alpha is written before the fade is made, so the fade runs from it. For "label
        // in" that gives 0 at first, 0.4 after two quarters and 0.8 after four.
        c.setAlpha(c.start);
        // The expected values below are proportional to the elapsed time, which holds only for a
        // linear ease.
        Tween fade = c.fade(c.end).SetEase(Ease::Linear);
        for (int quarter = 1; quarter <= 4; ++quarter) {
            TweenStep(QUARTER);
            EXPECT_NEAR(c.alpha(), c.start + (c.end - c.start) * QUARTER * quarter, 1e-4f)
                << "after " << quarter << " quarters";
        }
        // Four quarters use up the one second, so the tween has ended and the extra step must
        // leave the alpha alone.
        EXPECT_FALSE(fade.IsActive());
        TweenStep(QUARTER);
        EXPECT_NEAR(c.alpha(), c.end, 1e-6f) << "it stays faded";
    }
    EXPECT_EQ(image.Color(), Vec4(0.2f, 0.4f, 0.6f, 0.0f)) << "only the alpha changes";
}

TEST_F(UiTweensTest, TheFadeDiesWithWhatItFades) {
    engine::SceneNode& canvas = MakeCanvas("hud");
    engine::Image& image = MakeImage(canvas, "banner", {0, 0}, {100, 100});
    bool completed = false;
    Tween fade = UiTweens::Fade(&image, 0.0f, 1.0f).OnComplete([&completed] { completed = true; });
    TweenStep(QUARTER);
    ASSERT_TRUE(fade.IsActive());
    // Only a quarter of the fade has run here. The four steps that follow add a whole second,
    // enough for a surviving tween to finish and call back.
    scene.DestroyImmediate(image.Node());
    for (int i = 0; i < 4; ++i) {
        TweenStep(QUARTER);
    }
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(completed) << "no callback for a destroyed image";
}

TEST_F(UiTweensTest, NothingToFadeMakesNoTween) {
    // An empty Ref of either type still gives back a Tween that can be asked, and it reports
    // itself inactive.
    EXPECT_FALSE(UiTweens::Fade(engine::Ref<engine::UiElement>(), 0.0f, 1.0f).IsActive());
    EXPECT_FALSE(UiTweens::Fade(engine::Ref<CanvasGroup>(), 0.0f, 1.0f).IsActive());
}

}  // namespace
