// What the factory needs to reach the managers through Instance(). Instance() may create its
// manager, which instantiates the manager's component description and with it every field type,
// so the types of all the managers' fields must be complete wherever it is called.
#pragma once

#include "game/core/game_manager.h"
#include "game/delivery/citizen.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/delivery_controller.h"
#include "game/delivery/delivery_route.h"
#include "game/factory/car.h"
#include "game/factory/cars_data.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"
#include "game/ui/home_screen.h"
#include "game/ui/level_panel.h"
#include "game/ui/result_panel.h"
#include "game/ui/sign_posts_controller.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/smoke_explosion.h"
