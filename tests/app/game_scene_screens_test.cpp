// The screens of the authored game scene as a player meets them, played by taps and swipes: on
// phones from 9:16 to 9:21, a square window and a tablet, every moment of a level keeps what
// matters inside the safe area (clear of notches and rounded corners), on screen and apart, with
// text large enough to read on a 540 x 960 screen (the factory's signs too, which the factory
// camera shows whole or not at all); the station card's three looks; the result panel's pop, its
// income revealed by a scramble ending on the sale and the money counter's pulse when the money
// arrives; the wrecked look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplayer.h"
#include "app/play_session.h"
#include "engine/ui/image.h"
#include "game/ui/pointer_hand.h"
#include "tests/app/game_scene.h"

namespace {

using game::GameManager;

// The safe area, as shares of the screen: 4 % on each side, 6 % at the top, 3 % at the bottom.
constexpr float SAFE_SIDE = 0.04f;
constexpr float SAFE_TOP = 0.06f;
constexpr float SAFE_BOTTOM = 0.03f;
// Text smaller than this many pixels is hard to read on a phone.
constexpr float MIN_TEXT_PIXELS = 20.0f;

// What the player must see and reach, whenever it is shown. The tutorial's pointer is left out:
// it is meant to lie over what it points at.
constexpr std::string_view IMPORTANT[] = {
    "UI/LevelPanel",
    "UI/MoneyPanel",
    "UI/Home/SoundButton",
    "UI/Home/PlayButton",
    "UI/Home/Upgrade/Button",
    "UI/StartDelivery/Button",
    "UI/Tutorial/SwipeHint",
    "UI/ResultPanel/Results",
    "UI/ResultPanel/Results/Success/StarMiddle",
    "UI/ResultPanel/ContinueButton",
    "UI/ResultPanel/RestartButton",
};

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const engine::UiRect& rect) {
    std::ostringstream out;
    out << "(" << rect.min.x << ", " << rect.min.y << ")-(" << rect.max.x << ", " << rect.max.y
        << ")";
    return out.str();
}

class GameSceneScreensTest : public fixtures::GameSceneTest {
protected:
    // Lets the built-in player play `levels` levels through the fingers' path, calling `watch`
    // after every frame; stops early when `watch` returns true, before the player has seen that
    // frame (and tapped anything on it). False when the player gave up.
    bool Autoplay(int levels, app::DrivingStyle driving, uint32_t seed,
                  const std::function<bool()>& watch) {
        app::AutoplayOptions autoplay;
        autoplay.levels = levels;
        autoplay.seed = seed;
        autoplay.style.driving = driving;
        app::SessionOptions options;
        options.autoplay = autoplay;
        std::ostringstream log;
        app::PlaySession session(*engine, std::move(options), log, log);
        std::string error;
        if (!session.Prepare(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        session.Begin();
        for (int frame = 0; frame < static_cast<int>(levels * 300.0f / FRAME); ++frame) {
            engine->Loop().RunFrame(FRAME);
            if (watch()) {
                break;
            }
            session.AfterFrame();
            if (session.Finished()) {
                break;
            }
        }
        return !session.Failed();
    }

    engine::UiRect ScreenRect(std::string_view path) const {
        return Node(path).GetComponent<engine::RectTransform>()->ScreenRect();
    }
    engine::Vec4 ColorOf(std::string_view path) const {
        return Node(path).GetComponent<engine::Image>()->Color();
    }
    engine::Vec4 TextColorOf(std::string_view path) const {
        return Node(path).GetComponent<engine::TextLabel>()->Color();
    }
    float ScaleOf(std::string_view path) const { return Node(path).LocalScale().x; }

    // The important elements shown now, by path.
    std::vector<std::string_view> Shown() const {
        std::vector<std::string_view> shown;
        for (std::string_view path : IMPORTANT) {
            if (Active(path)) {
                shown.push_back(path);
            }
        }
        return shown;
    }

    // Checks the moment on screen: what matters inside the safe area and apart, text readable.
    void ExpectLaidOut(const std::string& moment) const {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const engine::UiRect safe{{w * SAFE_SIDE - 0.5f, h * SAFE_BOTTOM - 0.5f},
                                  {w * (1.0f - SAFE_SIDE) + 0.5f, h * (1.0f - SAFE_TOP) + 0.5f}};
        const std::vector<std::string_view> shown = Shown();
        for (size_t i = 0; i < shown.size(); ++i) {
            const engine::UiRect rect = ScreenRect(shown[i]);
            EXPECT_TRUE(rect.min.x >= safe.min.x && rect.min.y >= safe.min.y &&
                        rect.max.x <= safe.max.x && rect.max.y <= safe.max.y)
                << moment << ": " << shown[i] << " " << Describe(rect) << " leaves the safe area "
                << Describe(safe);
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const bool nested = shown[j].starts_with(shown[i]);
                EXPECT_TRUE(nested || !Overlap(rect, ScreenRect(shown[j])))
                    << moment << ": " << shown[i] << " " << Describe(rect) << " overlaps "
                    << shown[j] << " " << Describe(ScreenRect(shown[j]));
            }
        }
        ExpectReadableTexts(moment);
    }

    void ExpectReadableTexts(const std::string& moment) const {
        const auto* canvas = Node("UI").GetComponent<engine::RectTransform>();
        // Pixels per canvas unit on this screen, brought to the small phone: as wide as a
        // 540 x 960 one for tall screens, as high for wider ones.
        const float scale = canvas->ScreenRect().Size().x / canvas->Rect().Size().x;
        const bool tall = height * 9 >= width * 16;
        const float smallPhone =
            tall ? 540.0f / static_cast<float>(width) : 960.0f / static_cast<float>(height);
        std::vector<engine::TextLabel*> labels;
        Node("UI").GetComponentsInChildren(labels);
        for (const engine::TextLabel* label : labels) {
            EXPECT_GE(label->FontSize() * scale * smallPhone, MIN_TEXT_PIXELS)
                << moment << ": '" << label->Text() << "' on " << label->Node().Name();
        }
    }
};

// The palette's colours the looks are told by.
bool IsMoneyGold(engine::Vec4 c) {
    return c.x > 0.9f && c.y > 0.6f && c.y < 0.8f && c.z < 0.3f;
}
bool IsDangerRed(engine::Vec4 c) {
    return c.x > 0.85f && c.y < 0.35f && c.z < 0.3f;
}
bool IsGrey(engine::Vec4 c) {
    return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) < 0.06f;
}

TEST_F(GameSceneScreensTest, TheStationCardShowsTheLevelAndLooksAffordableTooDearOrAtTheTop) {
    constexpr std::string_view CARD = "UI/Home/Upgrade/Button";
    constexpr std::string_view PRICE = "UI/Home/Upgrade/Button/Row/Price";
    constexpr std::string_view COIN = "UI/Home/Upgrade/Button/Row/Coin";
    constexpr std::string_view LEVEL = "UI/Home/Upgrade/Button/Level";
    // Money for one body upgrade (300) and not for the wheels' (15000); the engine at the top.
    Store(GameManager::SAVE_KEY, Record(3, 500, "1,3,10", true));
    Launch();

    TapStation("BodyStation");
    EXPECT_LT(ScaleOf(CARD), 0.95f) << "the card pops in";
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(ScaleOf(CARD), 1.0f);
    EXPECT_EQ(Text(LEVEL), "Level 1");
    EXPECT_EQ(Text(PRICE), "-$300");
    EXPECT_TRUE(IsMoneyGold(ColorOf(CARD))) << "affordable: the card in the money's gold";
    EXPECT_FALSE(IsDangerRed(TextColorOf(PRICE)));
    EXPECT_TRUE(Active(COIN));
    const engine::Vec4 affordable = ColorOf(CARD);

    TapStation("WheelsStation");
    EXPECT_LT(ScaleOf(CARD), 0.95f) << "another station's card pops in again";
    EXPECT_EQ(Text(LEVEL), "Level 3");
    EXPECT_EQ(Text(PRICE), "-$15000");
    EXPECT_TRUE(IsGrey(ColorOf(CARD))) << "too dear: the card greyed";
    EXPECT_TRUE(IsDangerRed(TextColorOf(PRICE))) << "and the price in red";
    EXPECT_FALSE(ButtonAt(CARD).Interactable());
    // Drawn as it is coloured: the engine's own disabled tint would grey the red price too.
    EXPECT_EQ(ButtonAt(CARD).DisabledTint(), engine::Vec4(1.0f));
    const engine::Vec4 tooDear = ColorOf(CARD);

    TapStation("EngineStation");
    EXPECT_EQ(Text(LEVEL), "Level 10");
    EXPECT_EQ(Text(PRICE), "MAX");
    EXPECT_FALSE(Active(COIN)) << "nothing left to pay for";
    EXPECT_FALSE(IsDangerRed(TextColorOf(PRICE))) << "the top is no warning";
    EXPECT_NE(ColorOf(CARD), affordable);
    EXPECT_NE(ColorOf(CARD), tooDear);

    // The body bought: its card moves on to level 2, whose 600 the 200 left cannot pay.
    TapStation("BodyStation");
    TapButton(CARD);
    EXPECT_EQ(Game().Money()->CurrencyAmount(), 200);
    EXPECT_EQ(Text(LEVEL), "Level 2");
    EXPECT_EQ(Text(PRICE), "-$600");
    EXPECT_EQ(ColorOf(CARD), tooDear);
    EXPECT_TRUE(IsDangerRed(TextColorOf(PRICE)));
}

TEST_F(GameSceneScreensTest,
       TheResultPanelPopsScramblesToTheIncomeAndTheMoneyCounterPulsesOnArrival) {
    constexpr std::string_view INCOME = "UI/ResultPanel/Results/Income";
    Store(GameManager::SAVE_KEY, Record(1, 0, "1,1,1", true));
    Launch();
    BuildALoad(0, 0, 0, 3u);
    ASSERT_TRUE(Deliver()) << "the load is sold, damage " << Truck().Damage();
    const int64_t income = Truck().GetTotalIncome();
    ASSERT_GT(income, 0);
    EXPECT_TRUE(Active(INCOME)) << "a sale shows its income";

    // Frame by frame until the income has arrived and the counter has settled, Continue left
    // alone: the panel's scale, the income shown, the money and the counter's scale.
    std::vector<float> panelScales;
    std::vector<float> starScales;
    std::vector<std::string> shown;
    std::vector<std::pair<int64_t, float>> moneyAndPulse;
    std::vector<float> continueScales;
    const double openedAt = Now();
    while (Now() - openedAt < 3.2) {
        if (Active("UI/ResultPanel/ContinueButton")) {
            continueScales.push_back(ScaleOf("UI/ResultPanel/ContinueButton"));
        }
        panelScales.push_back(ScaleOf("UI/ResultPanel/Results"));
        starScales.push_back(ScaleOf("UI/ResultPanel/Results/Success/StarMiddle"));
        shown.push_back(Text(INCOME));
        moneyAndPulse.emplace_back(Game().Money()->CurrencyAmount(), ScaleOf("UI/MoneyPanel"));
        Frames(1);
    }

    // Pops in: from small, past its size (a quick overshoot), settled within half a second.
    EXPECT_LT(panelScales.front(), 0.9f);
    EXPECT_GT(*std::max_element(panelScales.begin(), panelScales.begin() + 30), 1.02f);
    EXPECT_FLOAT_EQ(panelScales[30], 1.0f);
    EXPECT_LT(starScales.front(), 0.1f) << "the stars pop after it";
    EXPECT_FLOAT_EQ(starScales.back(), 1.0f);
    ASSERT_FALSE(continueScales.empty());
    EXPECT_LT(continueScales.front(), 0.9f) << "Continue pops in when it is shown";
    EXPECT_GT(*std::max_element(continueScales.begin(), continueScales.end()), 1.02f);
    EXPECT_FLOAT_EQ(continueScales.back(), 1.0f);

    // "$0" while Continue waits, then scrambled text for a while, ending on the income.
    const std::string incomeText = "$" + std::to_string(income);
    EXPECT_EQ(shown.front(), "$0");
    EXPECT_EQ(shown.back(), incomeText);
    const std::set<std::string> texts(shown.begin(), shown.end());
    EXPECT_GT(texts.size(), 10u) << "seen to scramble, not jump";

    // The money arrives once, as the count ends, and the counter pulses then: bigger for a
    // moment, back to its size.
    const auto arrival = std::find_if(moneyAndPulse.begin(), moneyAndPulse.end(),
                                      [](const auto& frame) { return frame.first != 0; });
    ASSERT_NE(arrival, moneyAndPulse.end());
    EXPECT_EQ(arrival->first, income);
    const size_t arrivedAt = static_cast<size_t>(arrival - moneyAndPulse.begin());
    EXPECT_EQ(shown[arrivedAt], incomeText) << "the money comes with the scramble's end";
    for (size_t f = 0; f < arrivedAt; ++f) {
        EXPECT_FLOAT_EQ(moneyAndPulse[f].second, 1.0f) << "no pulse before the money, frame " << f;
    }
    float biggest = 1.0f;
    for (size_t f = arrivedAt; f < moneyAndPulse.size(); ++f) {
        biggest = std::max(biggest, moneyAndPulse[f].second);
    }
    EXPECT_GT(biggest, 1.05f);
    EXPECT_FLOAT_EQ(moneyAndPulse.back().second, 1.0f);
}

TEST_F(GameSceneScreensTest, AWreckedTruckGetsTheFailLookWithoutAnIncome) {
    // A careless built-in player wrecks one of its first loads (seeded as `--seed 1` does).
    Reseed(1u);
    Launch();
    ASSERT_TRUE(Autoplay(6, app::DrivingStyle::Careless, 1u,
                         [&] { return Active("UI/ResultPanel/Results/Fail"); }));
    ASSERT_TRUE(Active("UI/ResultPanel/Results/Fail")) << "no load was wrecked";
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Success"));
    EXPECT_FALSE(Active("UI/ResultPanel/Results/Income")) << "nothing was earned";
    EXPECT_FALSE(Active("UI/ResultPanel/Results/IncomeCaption"));
    EXPECT_TRUE(Active("UI/ResultPanel/RestartButton"));
    EXPECT_FALSE(Active("UI/ResultPanel/ContinueButton"));
    EXPECT_LT(ScaleOf("UI/ResultPanel/Results"), 0.9f) << "it pops in like the success panel";
    ExpectLaidOut("fail panel");
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(ScaleOf("UI/ResultPanel/Results"), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf("UI/ResultPanel/Results/Fail/Badge"), 1.0f);

    // Retry closes the panel and drives the same load again.
    TapButton("UI/ResultPanel/RestartButton");
    EXPECT_FALSE(Active("UI/ResultPanel"));
    EXPECT_TRUE(WaitUntil([&] { return Truck().IsDriving(); }, 2.0f));
}

// One gesture of a tutorial hand, frame by frame.
struct Gesture {
    std::vector<engine::Vec2> offsets;
    std::vector<float> scales;
    std::vector<float> rippleAlphas;

    void Note(const game::PointerHand& hand, const engine::Image* ripple) {
        offsets.push_back(hand.HandOffset());
        scales.push_back(hand.HandScale());
        rippleAlphas.push_back(ripple != nullptr ? ripple->Color().w : 0.0f);
    }
    // The hand came down onto its spot and pressed, and rose off it again; the ripple showed
    // only after the press.
    void ExpectTap() const {
        ASSERT_FALSE(offsets.empty());
        size_t down = offsets.size();
        float highest = 0.0f;
        for (size_t f = 0; f < offsets.size(); ++f) {
            const float lift = glm::length(offsets[f]);
            highest = std::max(highest, lift);
            if (lift < 0.5f && down == offsets.size()) {
                down = f;
            }
        }
        ASSERT_LT(down, offsets.size()) << "the hand never reached its spot";
        EXPECT_GT(highest, 50.0f) << "nor rose off it";
        EXPECT_LT(*std::min_element(scales.begin(), scales.end()), 0.9f) << "pressed";
        EXPECT_FLOAT_EQ(rippleAlphas.front(), 0.0f) << "no ripple before the press";
        EXPECT_GT(
            *std::max_element(rippleAlphas.begin() + static_cast<long>(down), rippleAlphas.end()),
            0.3f);
    }
};

TEST_F(GameSceneScreensTest,
       TheTutorialsHandTapsWhereItPointsInTheSceneAndOnScreenAndSwipesBothWays) {
    constexpr std::string_view SCENE_HAND = "TutorialManager/Pointer3D/Hand";
    constexpr std::string_view SCREEN_HAND = "UI/Tutorial/Pointer";
    constexpr std::string_view SWIPE_HAND = "UI/Tutorial/SwipeHint/Finger";
    const auto hand = [this](std::string_view path) -> const game::PointerHand& {
        return *Node(path).GetComponent<game::PointerHand>();
    };
    const auto ripple = [this](std::string_view path) {
        return Node(path).GetComponent<engine::Image>();
    };
    Launch();
    // While the first step points at the body's middle part: a whole gesture in the scene, the
    // hand's fingertip over the part a player taps.
    Gesture inScene;
    float farthest = 0.0f;
    beforeFrame = [&] {
        if (Active(SCENE_HAND) && Tutorial().CurrentStep() == 0 && inScene.offsets.size() < 70) {
            inScene.Note(hand(SCENE_HAND), ripple(std::string(SCENE_HAND) + "/Ripple"));
            const engine::Vec2 tip = ScreenPointOf(std::string(SCENE_HAND));
            const engine::Vec2 part = ScreenPointOf("Factory/BodyStation/Buttons/Part1/Cap");
            farthest = std::max(farthest, glm::distance(tip, part));
        }
    };
    // The body part is tapped when the chassis arrives, long after a whole gesture.
    BuildALoad(1, 1, 1, 3u);
    beforeFrame = nullptr;
    EXPECT_EQ(inScene.offsets.size(), 70u);
    inScene.ExpectTap();
    EXPECT_LT(farthest, 0.06f * WIDTH) << "the hand points at the part to tap";

    // On the start-delivery button: the fingertip comes down on the button's middle.
    ASSERT_TRUE(Active(SCREEN_HAND));
    Gesture onScreen;
    float nearest = 1e9f;
    for (int f = 0; f < 70; ++f) {
        onScreen.Note(hand(SCREEN_HAND), ripple(std::string(SCREEN_HAND) + "/Ripple"));
        const engine::RectTransform& finger =
            *Node(std::string(SCREEN_HAND) + "/Hand").GetComponent<engine::RectTransform>();
        const engine::Vec2 tip =
            finger.ScreenRect().min + finger.Pivot() * finger.ScreenRect().Size();
        nearest = std::min(nearest, glm::distance(tip, ScreenCentreOf("UI/StartDelivery/Button")));
        Frames(1);
    }
    onScreen.ExpectTap();
    EXPECT_LT(nearest, 2.0f);

    // Driving: the swipe hint's hand slides to both sides, pressed, and makes no ripple.
    TapButton("UI/StartDelivery/Button");
    ASSERT_TRUE(Active(SWIPE_HAND));
    float left = 0.0f;
    float right = 0.0f;
    for (int f = 0; f < 100; ++f) {
        left = std::min(left, hand(SWIPE_HAND).HandOffset().x);
        right = std::max(right, hand(SWIPE_HAND).HandOffset().x);
        EXPECT_FLOAT_EQ(hand(SWIPE_HAND).HandOffset().y, 0.0f);
        EXPECT_LT(hand(SWIPE_HAND).HandScale(), 1.0f);
        Frames(1);
    }
    EXPECT_LT(left, -200.0f);
    EXPECT_GT(right, 200.0f);
}

struct ScreenCase {
    int width;
    int height;
};

class GameSceneLayoutTest : public GameSceneScreensTest,
                            public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GameSceneLayoutTest, EveryMomentOfALevelKeepsWhatMattersInsideTheSafeAreaAndApart) {
    UseScreen(GetParam().width, GetParam().height);
    Launch();
    // A new player's first level, played by the built-in player; each change of what is shown is
    // a moment to check.
    std::set<std::vector<std::string_view>> moments;
    const bool played = Autoplay(1, app::DrivingStyle::Perfect, 3u, [&] {
        const std::vector<std::string_view> shown = Shown();
        if (moments.insert(shown).second) {
            ExpectLaidOut("at " + std::to_string(Now()) + " s");
        }
        return false;
    });
    ASSERT_TRUE(played);
    const auto seen = [&](std::string_view path) {
        return std::any_of(moments.begin(), moments.end(), [&](const auto& shown) {
            return std::find(shown.begin(), shown.end(), path) != shown.end();
        });
    };
    for (std::string_view path : {"UI/Home/PlayButton", "UI/StartDelivery/Button",
                                  "UI/Tutorial/SwipeHint", "UI/ResultPanel/ContinueButton"}) {
        EXPECT_TRUE(seen(path)) << path << " was never shown";
    }

    // Back home with the tutorial on its upgrade step: a station tapped shows its card.
    ASSERT_EQ(Game().GameplayState(), game::GameplayState::Home);
    TapStation("BodyStation");
    ASSERT_TRUE(Active("UI/Home/Upgrade/Button"));
    ExpectLaidOut("station selected");
}

INSTANTIATE_TEST_SUITE_P(Screens, GameSceneLayoutTest,
                         ::testing::Values(ScreenCase{540, 960}, ScreenCase{1080, 1920},
                                           ScreenCase{1080, 2340}, ScreenCase{1080, 2520},
                                           ScreenCase{1000, 1000}, ScreenCase{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class FactorySignsTest : public GameSceneScreensTest,
                         public ::testing::WithParamInterface<ScreenCase> {};

// On the usual phone and the tallest one (whose factory camera sees more above the line).
TEST_P(FactorySignsTest, TheFactorysSignsReadOnASmallPhoneAndShowWholeOrNotAtAll) {
    UseScreen(GetParam().width, GetParam().height);
    constexpr std::string_view FACTORY_SIGN = "Factory/Building/Sign";
    const float smallPhone = 540.0f / static_cast<float>(width);
    // The height on screen, in a small phone's pixels, of a world-space canvas' text.
    const auto textPixels = [&](std::string_view sign) {
        const engine::SceneNode& node = Node(sign);
        const float em =
            Node(std::string(sign) + "/Label").GetComponent<engine::TextLabel>()->FontSize() *
            node.LossyScale().y;
        const engine::Vec3 up = node.Up() * (em * 0.5f);
        return std::abs(ScreenPointOf(node.Position() + up).y -
                        ScreenPointOf(node.Position() - up).y) *
               smallPhone;
    };
    Launch();
    RunFor(0.5f);
    const std::string_view signs[] = {"Factory/BodyStation/NameSign",
                                      "Factory/WheelsStation/NameSign",
                                      "Factory/EngineStation/NameSign", FACTORY_SIGN};
    for (std::string_view sign : signs) {
        EXPECT_GE(textPixels(sign), MIN_TEXT_PIXELS) << sign << " from the home camera";
    }

    // From the assembly camera, at every station, the factory's sign is either all on screen or
    // all off it: never cut by the screen's edge.
    int settled = 0;
    beforeFrame = [&] {
        const engine::VirtualCamera* live = engine->Cameras().LiveCamera();
        if (live == nullptr || live->Node().Name() != "AssemblyLine" ||
            engine->Cameras().IsBlending()) {
            return;
        }
        ++settled;
        const engine::SceneNode& sign = Node(FACTORY_SIGN);
        // The plate, in canvas units.
        const engine::Vec2 size = sign.GetComponent<engine::RectTransform>()->SizeDelta();
        int inside = 0;
        for (const float sx : {-0.5f, 0.5f}) {
            for (const float sy : {-0.5f, 0.5f}) {
                const engine::Vec3 corner = sign.Position() +
                                            sign.Right() * (sx * size.x * sign.LossyScale().x) +
                                            sign.Up() * (sy * size.y * sign.LossyScale().y);
                const engine::Vec2 at = ScreenPointOf(corner);
                inside += at.x >= 0.0f && at.x <= static_cast<float>(width) && at.y >= 0.0f &&
                                  at.y <= static_cast<float>(height)
                              ? 1
                              : 0;
            }
        }
        EXPECT_TRUE(inside == 0 || inside == 4)
            << inside << " of the sign's corners on screen at t " << Now();
    };
    BuildALoad(1, 1, 1, 3u);
    beforeFrame = nullptr;
    EXPECT_GT(settled, 60) << "frames of the assembly camera";
}

INSTANTIATE_TEST_SUITE_P(Screens, FactorySignsTest,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2520}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
