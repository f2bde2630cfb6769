// An engine with a main camera, advanced frame by frame through the real frame loop.
#pragma once

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_node.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/expect_vec.h"

namespace camera_test {

inline constexpr float FRAME = 1.0f / 60.0f;

class CameraFixture : public ::testing::Test, public fixtures::EngineFixture {
protected:
    CameraFixture() {
        mainNode = &scene.CreateNode("Main Camera");
        mainNode->SetTag("MainCamera");
        mainCamera = &mainNode->AddComponent<engine::Camera>();
    }

    // One frame that lasted `seconds`.
    void Step(float seconds = FRAME) { EngineFixture::Step(1, seconds); }
    // Whole frames adding up to `seconds`.
    void Run(float seconds) { StepSeconds(seconds); }

    engine::VirtualCamera& Shot(const char* name, int priority, engine::Vec3 position,
                                float fov = 60.0f) {
        engine::SceneNode& node = scene.CreateNode(name);
        node.SetPosition(position);
        auto& shot = node.AddComponent<engine::VirtualCamera>();
        shot.SetPriority(priority);
        shot.SetFieldOfView(fov);
        return shot;
    }

    engine::CameraBrain& brain = cameras;
    engine::SceneNode* mainNode = nullptr;
    engine::Camera* mainCamera = nullptr;
};

}  // namespace camera_test
