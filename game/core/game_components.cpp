// Every game component type that authored data may name.
#include "game/core/game_components.h"

#include "engine/data/component_registry.h"
#include "game/core/camera_shake.h"
#include "game/core/facebook_manager.h"
#include "game/core/game_manager.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/swipe_detector.h"
#include "game/delivery/traffic_car.h"
#include "game/delivery/truck_engine_sound.h"
#include "game/factory/car.h"
#include "game/factory/car_part_button.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/robotic_arm.h"
#include "game/factory/workstation.h"
#include "game/factory/workstation_visuals.h"
#include "game/ui/billboard.h"
#include "game/ui/canvas_scaler_ratio_setup.h"
#include "game/ui/currency_panel_ui.h"
#include "game/ui/delivery_truck_ui.h"
#include "game/ui/fader.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/mute_button.h"
#include "game/ui/result_panel.h"
#include "game/ui/sign_posts_controller.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/object_pool.h"
#include "game/util/pooled_object.h"
#include "game/util/smoke_explosion.h"

namespace game {

// Fills the registry it is handed with one Register call per component type, grouped by area. Each
// type is a template argument, so its header has to be included above: a new component that scenes
// or templates should name needs both the include and a line here.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Managers first: scenes list them first so that they wake before the screens.
    registry.Register<GameManager>();
    // GameManager looks this one up through Instance() while it wakes, to count the workstations
    // and hand over their stored levels.
    registry.Register<FactoryManager>();
    registry.Register<TutorialManager>();
    registry.Register<Fader>();
    registry.Register<FacebookManager>();
    // Sits on a camera's node rather than on a manager's: it takes the VirtualCamera beside it,
    // and GameManager finds it through the delivery truck camera's node.
    registry.Register<CameraShake>();
    // The factory.
    registry.Register<CarsData>();
    registry.Register<Car>();
    registry.Register<Workstation>();
    registry.Register<WorkstationVisuals>();
    registry.Register<CarPartButton>();
    registry.Register<RoboticArm>();
    // The delivery.
    registry.Register<DeliveryController>();
    registry.Register<DeliveryTruck>();
    registry.Register<SwipeDetector>();
    // A level is one of these: GameManager keeps a list of them as templates and instantiates the
    // one its level number selects.
    registry.Register<DeliveryRoute>();
    registry.Register<TrafficCar>();
    registry.Register<Checkpoint>();
    registry.Register<CrowdController>();
    registry.Register<Citizen>();
    registry.Register<TruckEngineSound>();
    // Screens.
    registry.Register<HomeScreen>();
    registry.Register<ResultPanel>();
    registry.Register<LevelPanel>();
    registry.Register<CurrencyPanelUI>();
    registry.Register<DeliveryTruckUI>();
    registry.Register<SignPostsController>();
    registry.Register<CanvasScalerRatioSetup>();
    registry.Register<Billboard>();
    registry.Register<MuteButton>();
    // Pools and pooled effects.
    registry.Register<ObjectPool>();
    registry.Register<PooledObject>();
    // GameManager hands out this effect and the next two as template references and does not
    // instantiate them itself.
    registry.Register<DollarbillsEffect>();
    registry.Register<EmojiEffect>();
    registry.Register<SmokeExplosion>();
}

}  // namespace game
