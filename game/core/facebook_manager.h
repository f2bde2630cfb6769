// Start-up hook of the social network: initialises its SDK on wake and logs an app activation
// when the SDK is ready and each time the application is resumed.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

class FacebookManager : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "FacebookManager";

    template <class V>
    void VisitFields(V&) {}

protected:
    void Awake() override;

private:
    void InitCallback();
    void OnApplicationPause(bool paused);
};

}  // namespace game
