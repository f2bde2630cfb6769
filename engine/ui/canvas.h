// The root of a piece of user interface: the node holding a Canvas (with a RectTransform beside it)
// and everything below it is laid out by the UiSystem and drawn by the renderer as one layer.
//
// Render modes: ScreenSpaceOverlay draws over everything; ScreenSpaceCamera also covers the whole
// screen but is placed `planeDistance` world units in front of `camera` (for the renderer: layout
// and hit testing treat it like an overlay). WorldSpace canvases sit in the scene; their root
// RectTransform gives their size in canvas units, and they are not hit-tested (that needs a camera
// projection, which the UI does not have).
//
// Order: a higher sortingOrder draws on top and is hit first. A canvas takes part (layout, hit
// tests) while it is active and enabled: it registers with the current UiSystem in OnEnable and
// leaves it in OnDisable. A Canvas below another Canvas is laid out as part of the outer one;
// only the outermost canvas' settings count.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/data/field_traits.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class SceneNode;

enum class CanvasRenderMode : uint8_t {
    ScreenSpaceOverlay,
    ScreenSpaceCamera,
    WorldSpace,
};

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::string_view, 3> NAMES{"ScreenSpaceOverlay",
                                                           "ScreenSpaceCamera", "WorldSpace"};
};

class Canvas : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Canvas";

    template <class V>
    void VisitFields(V& v) {
        v("renderMode", _renderMode);
        v("camera", _camera);
        v("planeDistance", _planeDistance);
        v("sortingOrder", _sortingOrder);
    }

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    bool IsScreenSpace() const { return _renderMode != CanvasRenderMode::WorldSpace; }
    // The camera node of a ScreenSpaceCamera canvas, and its distance in front of it (world units).
    Ref<SceneNode> Camera() const { return _camera; }
    float PlaneDistance() const { return _planeDistance; }
    void SetCamera(Ref<SceneNode> camera, float planeDistance) {
        _camera = camera;
        _planeDistance = planeDistance;
    }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit for `screenSize` (pixels), from the
    // CanvasScaler beside the canvas, or 1 without one.
    float ScaleFactor(Vec2 screenSize) const;
    // The scale factor of the last layout pass (1 before the first).
    float LastScaleFactor() const { return _lastScaleFactor; }

    // True when an ancestor node holds a Canvas too (this one is then part of that one).
    bool IsNested() const;

    // Order among canvases of equal sortingOrder: the one enabled last is on top.
    uint64_t EnableSequence() const { return _enableSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiLayout;

    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<SceneNode> _camera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    float _lastScaleFactor = 1.0f;
    uint64_t _enableSequence = 0;
};

}  // namespace engine
