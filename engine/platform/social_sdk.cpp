// SocialSdk: the out-of-line destructor anchors the interface's virtual table here.
#include "engine/platform/social_sdk.h"

namespace engine {

SocialSdk::~SocialSdk() = default;

}  // namespace engine
