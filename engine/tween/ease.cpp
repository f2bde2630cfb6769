// The Penner easing formulas, written for t in [0, 1].
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Sets how far the Back curves overshoot: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float BACK_C1 = 1.70158f;
constexpr float BACK_C2 = BACK_C1 * 1.525f;
// One more than BACK_C1, so that InBack, C3 * t^3 - C1 * t^2, comes to 1 at t = 1.
constexpr float BACK_C3 = BACK_C1 + 1.0f;
// One swing of the sine per 3 units of 10t, which is 0.3 of the tween.
constexpr float ELASTIC_C4 = 2.0f * PI / 3.0f;
// One swing per 4.5 units of 20t, which is 0.225 of the tween.
constexpr float ELASTIC_C5 = 2.0f * PI / 4.5f;

// Keeps the sign of a negative base for odd exponents, which OutBack relies on: Pow(-0.5, 3) is
// -0.125.
float Pow(float base, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// In and out curves of the polynomial families t^n.
float InPower(float t, int n) {
    return Pow(t, n);
}
// InPower mirrored in time and value: for n = 2, t = 0.25 gives 1 - 0.75^2 = 0.4375.
float OutPower(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 the first tends to 4 * 0.125 and the
// second starts at 1 - 1/2.
float InOutPower(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas of equal curvature, each shifted so that it meets its neighbour at 1. At t = 2 /
// 2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. The added constants are the low
// points of the rebounds, so changing one number breaks the joins.
float OutBounce(float t) {
    constexpr float N1 = 7.5625f;
    constexpr float D1 = 2.75f;
    if (t < 1.0f / D1) {
        return N1 * t * t;
    }
    if (t < 2.0f / D1) {
        t -= 1.5f / D1;
        return N1 * t * t + 0.75f;
    }
    if (t < 2.5f / D1) {
        t -= 2.25f / D1;
        return N1 * t * t + 0.9375f;
    }
    t -= 2.625f / D1;
    return N1 * t * t + 0.984375f;
}

// Folds ASCII letters only and does not depend on the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The ends are settled before the switch because some formulas miss them: InExpo would give 2^-10
// at t = 0 and OutExpo 1 - 2^-10 at t = 1. It also keeps the square roots of the Circ curves from
// going negative for t outside the range.
float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) {  // also catches NaN
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * PI / 2.0f);
        case Ease::OutSine:
            return std::sin(t * PI / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        // Each half is the matching curve run at double speed and half height; both exponents
        // reach 0 at t = 0.5, where each half gives 0.5.
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return BACK_C3 * t * t * t - BACK_C1 * t * t;
        // Starts at 0 because 1 - BACK_C3 + BACK_C1 is 0.
        case Ease::OutBack:
            return 1.0f + BACK_C3 * Pow(t - 1.0f, 3) + BACK_C1 * Pow(t - 1.0f, 2);
        case Ease::InOutBack:
            return t < 0.5f ? (Pow(2.0f * t, 2) * ((BACK_C2 + 1.0f) * 2.0f * t - BACK_C2)) / 2.0f
                            : (Pow(2.0f * t - 2.0f, 2) *
                                   ((BACK_C2 + 1.0f) * (t * 2.0f - 2.0f) + BACK_C2) +
                               2.0f) /
                                  2.0f;
        // The phase 10.75 puts the sine at -1 for t = 1, so the curve ends at 1.
        case Ease::InElastic:
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ELASTIC_C4);
        // The phase 0.75 puts the sine at -1 for t = 0, which cancels the added 1.
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * ELASTIC_C4) + 1.0f;
        // At t = 0.5 the sine is -1 and the power of two is 1, so both halves give 0.5.
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * ELASTIC_C5)) /
                                  2.0f
                            : (std::exp2(-20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * ELASTIC_C5)) /
                                      2.0f +
                                  1.0f;
        // OutBounce played backwards and upside down, so the small bounces come first.
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, such as one cast from a number; it eases
    // linearly.
    return t;
}

// The index of the name becomes the enumerator, so NAMES must keep the order of the enum.
std::optional<Ease> EaseFromName(std::string_view name) {
    const auto& names = EnumNames<Ease>::NAMES;
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualIgnoringCase(names[i], name)) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    // The check guards the array against values cast from outside the enum.
    return index < EASE_COUNT ? EnumNames<Ease>::NAMES[index] : std::string_view{"?"};
}

}  // namespace engine
