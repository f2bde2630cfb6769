// The sky, the key light and the fog a scene is drawn with, authored on a node of the scene
// rather than set in code, so that a scene file carries its own look. While one is enabled the
// renderer draws with it instead of its own settings; with several, the one enabled last wins
// (until it is disabled, when the renderer's settings apply again).
//
// Authored as the sky's top and horizon colours, the direction the light shines towards, its
// colour, the ambient share, the fog's colour and range, and whether things cast shadows.
#pragma once

#include <string_view>

#include "engine/render/render_settings.h"
#include "engine/scene/component.h"

namespace engine {

class SceneLighting : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "SceneLighting";

    template <class V>
    void VisitFields(V& v) {
        v("skyTopColor", _settings.skyTopColor);
        v("skyHorizonColor", _settings.skyBottomColor);
        v("lightDirection", _settings.lightDirection);
        v("lightColor", _settings.lightColor);
        v("ambient", _settings.ambient);
        v("fogColor", _settings.fogColor);
        v("fogStart", _settings.fogStart);
        v("fogEnd", _settings.fogEnd);
        v("shadows", _settings.shadows);
    }

    // The lighting enabled last, or null.
    static const SceneLighting* Current() { return _current; }

    const RenderSettings& Settings() const { return _settings; }
    RenderSettings& Settings() { return _settings; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline const SceneLighting* _current = nullptr;
    RenderSettings _settings;
};

}  // namespace engine
