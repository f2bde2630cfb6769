// Tweens of the interface's looks, on the current TweenSystem (see Tweens): fading an element's
// colour alpha or a CanvasGroup's alpha. The tween is linked to what it fades, so it dies with it
// (without callbacks); configure it like any other (SetEase, OnComplete, SetUpdateRealtime...).
// With an empty target it logs why and returns an inactive handle.
#pragma once

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class UiElement;

class UiTweens {
public:
    UiTweens() = delete;

    // The colour alpha of an Image or TextLabel, from its alpha when the tween starts to `alpha`,
    // over `duration` seconds. The colour's red, green and blue are left alone.
    static Tween Fade(Ref<UiElement> element, float alpha, float duration);
    // The group's alpha, from its alpha when the tween starts to `alpha` (0..1).
    static Tween Fade(Ref<CanvasGroup> group, float alpha, float duration);
};

}  // namespace engine
