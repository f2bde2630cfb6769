#include "game/ui/fader.h"

#include "engine/core/work_owner.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"

namespace game {

template class Singleton<Fader>;
namespace {

constexpr float OPAQUE = 1.0f;
constexpr float CLEAR = 0.0f;

}  // namespace

void Fader::Awake() {
    Singleton<Fader>::Awake();
    if (Instance() != this) {
        return;  // a duplicate: its object is on its way out
    }
    _fadeImage = Node().GetComponent<engine::Image>();
    Init();
}

void Fader::Init() {
    if (engine::Image* image = _fadeImage.Get()) {
        image->SetColor(engine::Vec4(0.0f));
    }
    Node().SetActive(false);
}

void Fader::FadeIn() {
    const engine::WorkOwner::Scope owner(*this);
    // Going black wins over a clearing that was still to come.
    _fadeOut->Kill();
    _fadeIn->Kill();
    Node().SetActive(true);
    _fadeIn = FadeAlpha(OPAQUE);
}

void Fader::FadeOut(float delay) {
    const engine::WorkOwner::Scope owner(*this);
    _fadeOut->Kill();
    // Not the fade to black: on Continue both run, the clearing waits for its delay.
    _fadeOut = FadeAlpha(CLEAR).SetDelay(delay).OnComplete([this] { Node().SetActive(false); });
}

engine::Tween Fader::FadeAlpha(float alpha) {
    engine::Ref<engine::Image> image = _fadeImage;
    return engine::Tweens::To([image] { return image ? image->Color().w : 0.0f; },
                              [image](float value) {
                                  if (engine::Image* target = image.Get()) {
                                      engine::Vec4 color = target->Color();
                                      color.w = value;
                                      target->SetColor(color);
                                  }
                              },
                              alpha, ANIM_TIME);
}

float Fader::Alpha() const {
    const engine::Image* image = _fadeImage.Get();
    return image != nullptr ? image->Color().w : 0.0f;
}

}  // namespace game
