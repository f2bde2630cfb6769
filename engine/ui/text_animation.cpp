// TextAnimation: typing and scrambling text into a label.
#include "engine/ui/text_animation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_node.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Frame times are summed in float steps: an animation this close to its end has ended, so that
// N frames of 1/N second end a one-second animation on the N-th frame.
constexpr double TIME_EPSILON = 1e-5;
constexpr int FIRST_RANDOM_CHARACTER = '!';
constexpr int LAST_RANDOM_CHARACTER = '~';
// The longest 64-bit whole number, sign included: "-9223372036854775808".
constexpr size_t MAX_NUMBER_BYTES = 20;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        count += IsContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// The byte offset where character `index` starts (text.size() past the last one).
size_t OffsetOfCharacter(std::string_view text, size_t index) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            if (seen == index) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void TextAnimation::Type(std::string_view newText, float seconds, Callback onComplete) {
    Begin(Mode::Type, newText, seconds, std::move(onComplete));
}

void TextAnimation::Scramble(std::string_view newText, float seconds, Callback onComplete) {
    Begin(Mode::Scramble, newText, seconds, std::move(onComplete));
}

void TextAnimation::Count(std::string_view prefix, int64_t from, int64_t to, float seconds,
                          Callback onComplete) {
    _run.prefixBytes = prefix.size();
    _run.from = from;
    _run.to = to;
    // The target is the end text; the frames rewrite only the number after the prefix.
    std::string text(prefix);
    text += std::to_string(to);
    Begin(Mode::Count, text, seconds, std::move(onComplete));
}

void TextAnimation::Stop() {
    _run.mode = Mode::None;
    _run.onComplete = nullptr;
}

void TextAnimation::Begin(Mode mode, std::string_view newText, float seconds, Callback onComplete) {
    // Assigning into the kept strings reuses their storage.
    _run.target.assign(newText.data(), newText.size());
    _run.characters = CountCharacters(newText);
    _run.mode = mode;
    _run.duration = seconds > 0.0f ? seconds : 0.0;
    _run.elapsed = 0.0;
    // The replaced animation's callback is dropped here, never called.
    _run.onComplete = std::move(onComplete);
    TextLabel* label = Node().GetComponent<TextLabel>();
    if (label == nullptr) {
        Log::Warning("TextAnimation on node '" + Node().Name() +
                     "': no TextLabel beside it; the text change completes at once");
        Finish();
        return;
    }
    if (_run.duration <= 0.0) {
        Finish();
        return;
    }
    // Room for the whole text up front: the frames of the animation then allocate nothing.
    label->ReserveText(_run.target.size());
    if (mode == Mode::Scramble) {
        _run.shown.reserve(_run.target.size());
    } else if (mode == Mode::Count) {
        // Any number between the two ends fits.
        _run.shown.reserve(std::max(_run.target.size(), _run.prefixBytes + MAX_NUMBER_BYTES));
        label->ReserveText(_run.shown.capacity());
    }
    Show();
}

void TextAnimation::Advance(float seconds) {
    if (_run.mode == Mode::None) {
        return;
    }
    _run.elapsed += seconds > 0.0f ? seconds : 0.0f;
    if (_run.elapsed + TIME_EPSILON >= _run.duration) {
        Finish();
        return;
    }
    if (!Show()) {
        Log::Warning("TextAnimation on node '" + Node().Name() +
                     "': its TextLabel has gone; the text change completes at once");
        Finish();
    }
}

bool TextAnimation::Show() {
    TextLabel* label = Node().GetComponent<TextLabel>();
    if (label == nullptr) {
        return false;
    }
    const double progress = _run.elapsed / _run.duration;
    const auto settled =
        static_cast<size_t>(std::floor(progress * static_cast<double>(_run.characters)));
    const size_t settledBytes = OffsetOfCharacter(_run.target, settled);
    switch (_run.mode) {
        case Mode::Type:
            label->SetText(std::string_view(_run.target).substr(0, settledBytes));
            break;
        case Mode::Scramble:
            ShowScramble(*label, settledBytes);
            break;
        case Mode::Count:
            ShowCount(*label, progress);
            break;
        case Mode::None:
            break;
    }
    return true;
}

void TextAnimation::ShowScramble(TextLabel& label, size_t settledBytes) {
    std::string& shown = _run.shown;
    shown.assign(_run.target, 0, settledBytes);
    Random& random = Random::Shared();
    for (size_t i = settledBytes; i < _run.target.size(); ++i) {
        const char c = _run.target[i];
        if (IsContinuationByte(c)) {
            continue;
        }
        shown.push_back(IsWhitespace(c) ? c
                                        : static_cast<char>(random.Range(
                                              FIRST_RANDOM_CHARACTER, LAST_RANDOM_CHARACTER + 1)));
    }
    label.SetText(shown);
}

void TextAnimation::ShowCount(TextLabel& label, double progress) {
    // Ease-out (quadratic): the number races at first and slows into its end value. The way is
    // measured without sign in 64 bits, so that any two whole numbers can be counted between.
    const double eased = 1.0 - (1.0 - progress) * (1.0 - progress);
    const bool up = _run.to >= _run.from;
    const uint64_t way = up ? static_cast<uint64_t>(_run.to) - static_cast<uint64_t>(_run.from)
                            : static_cast<uint64_t>(_run.from) - static_cast<uint64_t>(_run.to);
    const double covered = std::floor(static_cast<double>(way) * eased);
    const uint64_t step = covered < static_cast<double>(way) ? static_cast<uint64_t>(covered) : way;
    const auto value = static_cast<int64_t>(up ? static_cast<uint64_t>(_run.from) + step
                                               : static_cast<uint64_t>(_run.from) - step);
    std::array<char, MAX_NUMBER_BYTES> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    std::string& shown = _run.shown;
    shown.assign(_run.target, 0, _run.prefixBytes);
    shown.append(digits.data(), written.ptr);
    label.SetText(shown);
}

void TextAnimation::Finish() {
    if (TextLabel* label = Node().GetComponent<TextLabel>()) {
        label->SetText(_run.target);
    }
    _run.mode = Mode::None;
    // Taken out first: the callback may start the next animation on this component.
    Callback onComplete = std::move(_run.onComplete);
    _run.onComplete = nullptr;
    if (onComplete) {
        onComplete();
    }
}

void TextAnimation::OnEnable() {
    if (UiSystem* system = UiSystem::CurrentOrWarn("TextAnimation")) {
        system->RegisterAnimation(*this);
    }
}

void TextAnimation::OnDisable() {
    if (UiSystem* system = UiSystem::Current()) {
        system->UnregisterAnimation(*this);
    }
}

}  // namespace engine
