// Layers, tags and the scene of the game. A layer's mask is 1 shifted left by the layer.
#pragma once

#include <array>
#include <string_view>

namespace game {

class ProjectConstants {
public:
    // These are bit positions, not masks; they need LayerMask before they can be combined with |.
    struct Layers {
        static constexpr int DEFAULT = 0;
        static constexpr int TRANSPARENT_FX = 1;
        static constexpr int IGNORE_RAYCAST = 2;
        static constexpr int WATER = 4;
        static constexpr int UI = 5;
        static constexpr int CLICKABLE = 6;
        static constexpr int DELIVERY_TRUCK = 7;
        static constexpr int TRAFFIC_CAR = 8;
    };

    // DELIVERY_TRUCK gives 1 << 7 = 128 and TRAFFIC_CAR 1 << 8 = 256, together 384. The layer must
    // lie in 0 to 31, the bits of the int.
    static constexpr int LayerMask(int layer) { return 1 << layer; }

    struct Tags {
        static constexpr std::string_view UNTAGGED = "Untagged";
        static constexpr std::string_view RESPAWN = "Respawn";
        static constexpr std::string_view FINISH = "Finish";
        static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
        static constexpr std::string_view MAIN_CAMERA = "MainCamera";
        static constexpr std::string_view PLAYER = "Player";
        static constexpr std::string_view GAME_CONTROLLER = "GameController";
        static constexpr std::string_view ROBOT = "robot";
    };

    struct Scenes {
        static constexpr std::string_view GAME = "Game";
        // PooledObject::OnSceneLoaded compares the loaded index with this; if they differed for
        // the game scene, pooled objects would not return on its load.
        static constexpr int GAME_BUILD_INDEX = 0;
    };
};

}  // namespace game
