// A full-screen black image that fades the view out and back in around the return home.
#pragma once

#include <string_view>

#include "engine/ui/image.h"
#include "game/core/singleton.h"

namespace game {

class Fader : public Singleton<Fader> {
public:
    static constexpr std::string_view TYPE_NAME = "Fader";
    static constexpr float ANIM_TIME = 0.5f;

    template <class V>
    void VisitFields(V&) {}

    void FadeIn();
    void FadeOut(float delay);

protected:
    void Awake() override;

private:
    void Init();

    engine::Ref<engine::Image> _fadeImage;
};

}  // namespace game
