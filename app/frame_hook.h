// Runs the app's work after each frame of a windowed run, where the window's driver owns the
// loop: a component, on a node of its own, whose LateUpdate calls the given function. (Headless
// runs call the same work after each frame themselves.)
#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/component.h"

namespace app {

class FrameHook : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "FrameHook";

    FrameHook() = default;
    explicit FrameHook(std::function<void()> afterFrame) : _afterFrame(std::move(afterFrame)) {}
    FrameHook(const FrameHook& other) = default;

protected:
    void LateUpdate() override;

private:
    std::function<void()> _afterFrame;
};

}  // namespace app
