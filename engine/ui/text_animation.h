// Animated changes of the TextLabel beside it:
//   Type     the new text appears character by character over `seconds`;
//   Scramble every character of the new text starts as a random visible ASCII character ('!' to
//            '~', redrawn each frame) and they settle on the new text from left to right over
//            `seconds` (spaces, tabs and line breaks of the new text stay in place throughout, so
//            the shape of the words shows while they scramble);
//   Count    a prefix and a whole number that runs from one value to another over `seconds`,
//            fast at first and slowing into the end value (an ease-out), so a score or a sum of
//            money is seen to add up ("$0" ... "$1250").
// All end exactly on the new text and then call onComplete once. Starting any replaces a
// running animation, whose onComplete is then never called; Stop ends one without calling it.
// With `seconds` <= 0 the text is set at once and onComplete is called before the call returns.
// Characters are UTF-8 code points, so a multi-byte character is never cut in half.
//
// Frame: the UiSystem advances every active and enabled TextAnimation in its Update, on the time
// it is given (the unscaled frame time: text keeps animating while the game is paused). The
// component registers with the current UiSystem in OnEnable; while disabled it stays where it is.
// Without a TextLabel beside it, a start is reported and completes at once. Random characters come
// from Random::Shared().
//
// Copies (instantiate, duplicate) do not inherit a running animation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {

class TextLabel;

class TextAnimation : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "TextAnimation";
    using Callback = std::function<void()>;

    // The component's registered type stays reachable beside the typing animation.
    using Component::Type;
    void Type(std::string_view newText, float seconds, Callback onComplete = {});
    void Scramble(std::string_view newText, float seconds, Callback onComplete = {});
    // Shows `prefix` followed by a number running from `from` to `to`.
    void Count(std::string_view prefix, int64_t from, int64_t to, float seconds,
               Callback onComplete = {});
    // Ends the running animation where it is, without its callback.
    void Stop();
    bool IsRunning() const { return _run.mode != Mode::None; }

    // Moves the running animation on by `seconds` (the UiSystem calls it once per frame).
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Mode : uint8_t { None, Type, Scramble, Count };

    // The running animation; a copy starts with none.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }

        Mode mode = Mode::None;
        std::string target;
        size_t characters = 0;  // code points in target
        double duration = 0.0;
        double elapsed = 0.0;
        Callback onComplete;
        std::string shown;  // scratch for scrambled or counted text, kept to reuse its capacity
        size_t prefixBytes = 0;  // of a count: the bytes of target before the number
        int64_t from = 0;        // of a count: the first and the last number shown
        int64_t to = 0;
    };

    void Begin(Mode mode, std::string_view newText, float seconds, Callback onComplete);
    // Shows the state at the current time; false when the label has gone.
    bool Show();
    void ShowScramble(TextLabel& label, size_t settledBytes);
    void ShowCount(TextLabel& label, double progress);
    void Finish();

    Run _run;
};

}  // namespace engine
