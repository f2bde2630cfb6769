// Typing, scrambling and counting text into a label: the frames in between, the exact end, one
// callback, replacement, and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_animation.h"
#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::SceneNode;
using engine::TextAnimation;
using engine::TextLabel;

// Texts written by an animation are read back from the label after each simulated frame. The
// fixture puts a label and its animation on one node under a canvas. Tests start an animation,
// then RunToEnd advances frames while it runs and returns the texts in order, to be checked
// against the target, the frame count and a counter raised by the completion callback. Starting
// Type or Count already changes the label, so the opening text is read before any frame.
class TextAnimationTest : public fixtures::UiFixture {
protected:
    TextAnimationTest()
        : node(scene.CreateNode("score", &MakeCanvas("hud"))),
          label(node.AddComponent<TextLabel>()),
          animation(node.AddComponent<TextAnimation>()) {
        label.SetText("old text");
    }

    // Frames until the animation ends (at most `limit`), recording the label after each one.
    std::vector<std::string> RunToEnd(int limit = 600) {
        std::vector<std::string> shown;
        // The frame that finishes the animation is recorded too, so the last entry is the final
        // text. The limit, ten seconds at 60 Hz, keeps an animation that never ends from hanging
        // the test.
        for (int i = 0; i < limit && animation.IsRunning(); ++i) {
            Step();
            shown.push_back(label.Text());
        }
        return shown;
    }

    // Keep this order: members are initialised as declared, and the label and the animation are
    // both added to node.
    SceneNode& node;
    TextLabel& label;
    TextAnimation& animation;
};

TEST_F(TextAnimationTest, TypingRevealsGrowingPrefixesAndEndsOnTheText) {
    const std::string target = "Profit: 1200";
    int completions = 0;
    animation.Type(target, 0.5f, [&completions] { ++completions; });
    EXPECT_EQ(label.Text(), "") << "starts empty at once";

    const std::vector<std::string> shown = RunToEnd();
    ASSERT_EQ(shown.size(), 30u) << "half a second of 60 Hz frames";
    size_t previous = 0;
    for (const std::string& text : shown) {
        EXPECT_EQ(target.compare(0, text.size(), text), 0) << "'" << text << "' is a prefix";
        EXPECT_GE(text.size(), previous);
        previous = text.size();
    }
    // Index 17 is the 18th frame: 18 / 60 = 0.3 s, and 0.3 / 0.5 * 12 = 7.2, so 7 characters.
    EXPECT_EQ(shown[17].size(), 7u) << "0.3 s of 0.5: 60 % of 12 characters, rounded down";
    EXPECT_EQ(label.Text(), target);
    EXPECT_EQ(completions, 1);
    Steps(10);
    EXPECT_EQ(completions, 1) << "called once";
}

TEST_F(TextAnimationTest, TypingNeverCutsAMultiByteCharacter) {
    // "Café ✓": é is two bytes, ✓ three.
    const std::string target = "Caf\xC3\xA9 \xE2\x9C\x93!";
    animation.Type(target, 0.2f);
    for (const std::string& text : RunToEnd()) {
        ASSERT_EQ(target.compare(0, text.size(), text), 0);
        // The first hidden byte must not be a UTF-8 continuation byte (10xxxxxx). Stopping after 4
        // bytes would leave 0xA9 next, and 0xA9 & 0xC0 is 0x80, a split é; after 5 bytes a space
        // is next, which passes. The prefix check above keeps the index in range.
        const bool boundary = text.size() == target.size() ||
                              (static_cast<unsigned char>(target[text.size()]) & 0xC0u) != 0x80u;
        EXPECT_TRUE(boundary) << text.size() << " bytes shown";
    }
    EXPECT_EQ(label.Text(), target);
}

TEST_F(TextAnimationTest, ScrambleSettlesLeftToRightOnTheText) {
    const std::string target = "NEW CAR READY";
    int completions = 0;
    animation.Scramble(target, 1.0f, [&completions] { ++completions; });

    const std::vector<std::string> shown = RunToEnd();
    ASSERT_FALSE(shown.empty());
    bool sawRandom = false;
    // The last frame is left out because it shows the finished text, where nothing is random.
    for (size_t f = 0; f + 1 < shown.size(); ++f) {
        const std::string& text = shown[f];
        ASSERT_EQ(text.size(), target.size()) << "frame " << f;
        // After f + 1 frames of a one-second scramble, this many characters have settled.
        const size_t settled = (target.size() * (f + 1)) / 60;
        // Halfway, at f = 29, 13 * 30 / 60 gives 6 settled characters.
        EXPECT_EQ(text.substr(0, settled), target.substr(0, settled)) << "frame " << f;
        for (size_t i = 0; i < text.size(); ++i) {
            if (target[i] == ' ') {
                EXPECT_EQ(text[i], ' ') << "spaces keep the words' shape";
            } else {
                EXPECT_TRUE(text[i] >= '!' && text[i] <= '~') << "visible ASCII";
                // A random character can match the target by chance, so one difference in the
                // whole run is enough.
                sawRandom = sawRandom || text[i] != target[i];
            }
        }
    }
    EXPECT_TRUE(sawRandom);
    EXPECT_EQ(label.Text(), target);
    EXPECT_EQ(completions, 1);
    Steps(5);
    EXPECT_EQ(completions, 1);
}

// The number a counted label shows (after its prefix), for every frame of `shown`.
std::vector<long long> Numbers(const std::vector<std::string>& shown, const std::string& prefix) {
    std::vector<long long> numbers;
    for (const std::string& text : shown) {
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << "'" << text << "'";
        // stoll throws if no number follows the prefix or it does not fit a long long, so
        // malformed text fails the test.
        numbers.push_back(std::stoll(text.substr(prefix.size())));
    }
    return numbers;
}

TEST_F(TextAnimationTest, CountRunsTheNumberToItsEndSlowingDownOnTheWay) {
    struct Case {
        long long from, to;
    };
    // The cases count up, down, across zero and nowhere. In the last one the distance, 1.8e19, is
    // larger than a long long can hold, which is why span below is computed in double.
    for (const Case c : {Case{0, 1250}, Case{1359, 1020}, Case{-40, 40}, Case{7, 7},
                         Case{0, 9'000'000'000'000'000'000},
                         Case{-9'000'000'000'000'000'000, 9'000'000'000'000'000'000}}) {
        int completions = 0;
        animation.Count("$", c.from, c.to, 1.0f, [&completions] { ++completions; });
        EXPECT_EQ(label.Text(), "$" + std::to_string(c.from)) << "starts on the first value";
        const std::vector<long long> numbers = Numbers(RunToEnd(), "$");
        ASSERT_EQ(numbers.size(), 60u) << c.to;
        const long long direction = c.to >= c.from ? 1 : -1;
        for (size_t f = 1; f < numbers.size(); ++f) {
            EXPECT_GE((numbers[f] - numbers[f - 1]) * direction, 0) << "one way, frame " << f;
        }
        // Ease-out: a quarter of the way in time is well over a quarter of the way in value.
        const double span = static_cast<double>(c.to) - static_cast<double>(c.from);
        if (span != 0.0) {
            // Index 14 is 15 frames, or 0.25 s. Dividing by the signed span serves both
            // directions: 0 to 1250 must be past 500, and 1359 to 1020 below 1223.4. Equal ends
            // are skipped, as they would divide by zero.
            EXPECT_GT((static_cast<double>(numbers[14]) - c.from) / span, 0.4) << c.to;
        }
        EXPECT_EQ(label.Text(), "$" + std::to_string(c.to));
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TextAnimationTest, ANewAnimationReplacesTheRunningOne) {
    int firstCalls = 0;
    int secondCalls = 0;
    animation.Scramble("first", 1.0f, [&firstCalls] { ++firstCalls; });
    Steps(20);
    animation.Type("second", 0.25f, [&secondCalls] { ++secondCalls; });
    RunToEnd();
    // The scramble had 40 frames left when it was replaced, so these extra frames would expose a
    // late write or callback from it.
    Steps(60);
    EXPECT_EQ(label.Text(), "second");
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(TextAnimationTest, CallbackMayStartTheNextAnimation) {
    std::vector<std::string> done;
    // The callback must find the final text already in the label. The animation it starts must
    // also survive the end of the first, or RunToEnd would stop with only "one" recorded.
    animation.Type("one", 0.1f, [this, &done] {
        done.push_back(label.Text());
        animation.Scramble("two", 0.1f, [this, &done] { done.push_back(label.Text()); });
    });
    RunToEnd();
    EXPECT_EQ(done, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextAnimationTest, ZeroSecondsSetsTheTextAndCallsBackAtOnce) {
    int completions = 0;
    animation.Scramble("now", 0.0f, [&completions] { ++completions; });
    EXPECT_EQ(label.Text(), "now");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(animation.IsRunning());
}

TEST_F(TextAnimationTest, CopyDoesNotInheritTheRunningAnimation) {
    int completions = 0;
    animation.Type("original", 0.5f, [&completions] { ++completions; });
    Steps(5);
    SceneNode& copy = scene.Instantiate(node, node.Parent());
    auto* copiedAnimation = copy.GetComponent<TextAnimation>();
    ASSERT_NE(copiedAnimation, nullptr);
    EXPECT_FALSE(copiedAnimation->IsRunning());
    const std::string copiedText = copy.GetComponent<TextLabel>()->Text();
    RunToEnd();
    // A copy that had kept the callback could have raised this to 2.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(copy.GetComponent<TextLabel>()->Text(), copiedText);
}

}  // namespace
