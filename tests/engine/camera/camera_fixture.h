// A scene with a current camera brain and a main camera, advanced in the frame loop's order
// (components' LateUpdate, then the brain).
#pragma once

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_node.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/scene_fixture.h"

namespace camera_test {

inline constexpr float FRAME = 1.0f / 60.0f;

class CameraFixture : public ::testing::Test, public fixtures::SceneFixture {
protected:
    CameraFixture() {
        brain.MakeCurrent();
        mainNode = &scene.CreateNode("Main Camera");
        mainNode->SetTag("MainCamera");
        mainCamera = &mainNode->AddComponent<engine::Camera>();
    }

    void Step(float seconds = FRAME) {
        Frame(seconds);
        brain.LateUpdate(time.DeltaTime());
    }
    // Whole frames adding up to `seconds`.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
        }
    }

    engine::VirtualCamera& Shot(const char* name, int priority, engine::Vec3 position,
                                float fov = 60.0f) {
        engine::SceneNode& node = scene.CreateNode(name);
        node.SetPosition(position);
        auto& shot = node.AddComponent<engine::VirtualCamera>();
        shot.SetPriority(priority);
        shot.SetFieldOfView(fov);
        return shot;
    }

    // Destroyed before the fixture's scene: the components' OnDisable then find no brain.
    engine::CameraBrain brain;
    engine::SceneNode* mainNode = nullptr;
    engine::Camera* mainCamera = nullptr;
};

}  // namespace camera_test
