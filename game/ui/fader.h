// A full-screen black image that fades the view out and back in around the return home.
#pragma once

#include <string_view>

#include "engine/core/unshared.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/core/singleton.h"

namespace game {

class Fader : public Singleton<Fader> {
public:
    static constexpr std::string_view TYPE_NAME = "Fader";
    static constexpr float ANIM_TIME = 0.5f;

    template <class V>
    void VisitFields(V&) {}

    // Shows the fader and turns the screen black over ANIM_TIME.
    void FadeIn();
    // After `delay` seconds, clears the screen over ANIM_TIME from the alpha it has then, and
    // hides the fader when clear.
    void FadeOut(float delay);
    // The fade image's alpha (0 without an image).
    float Alpha() const;

protected:
    void Awake() override;

private:
    void Init();
    engine::Tween FadeAlpha(float alpha);

    engine::Ref<engine::Image> _fadeImage;
    engine::Unshared<engine::Tween> _fadeIn;
    engine::Unshared<engine::Tween> _fadeOut;
};

// Instantiated once, in the manager's source: the lookup may create a manager, which needs every
// type its fields refer to, and callers should not have to include them all.
extern template class Singleton<Fader>;

}  // namespace game
