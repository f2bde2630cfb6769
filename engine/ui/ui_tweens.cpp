// UiTweens: value tweens on the alpha of user-interface pieces.
#include "engine/ui/ui_tweens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_element.h"

namespace engine {
namespace {

// A float tween on `target`'s alpha through `read` and `write`, linked to the target. The
// accessors check the target too, so they never touch a destroyed one even before the link is
// noticed.
template <class T, class Read, class Write>
Tween FadeAlpha(const Ref<T>& target, float alpha, float duration, Read read, Write write,
                const char* call) {
    T* live = target.Get();
    if (live == nullptr) {
        Log::Warning(std::string(call) + ": nothing to fade; no tween made");
        return Tween{};
    }
    return Tweens::To(
               [target, read] {
                   const T* now = target.Get();
                   return now != nullptr ? read(*now) : 0.0f;
               },
               [target, write](float value) {
                   if (T* now = target.Get()) {
                       write(*now, value);
                   }
               },
               alpha, duration)
        .SetLink(*live);
}

}  // namespace

Tween UiTweens::Fade(Ref<UiElement> element, float alpha, float duration) {
    return FadeAlpha(
        element, alpha, duration, [](const UiElement& e) { return e.Color().w; },
        [](UiElement& e, float value) {
            Vec4 color = e.Color();
            color.w = value;
            e.SetColor(color);
        },
        "UiTweens::Fade(element)");
}

Tween UiTweens::Fade(Ref<CanvasGroup> group, float alpha, float duration) {
    return FadeAlpha(
        group, alpha, duration, [](const CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float value) { g.SetAlpha(value); }, "UiTweens::Fade(group)");
}

}  // namespace engine
