/*
 * Calls the stored function at each LateUpdate, or does nothing when it is empty.
 */
#include "app/frame_hook.h"

namespace app {

void FrameHook::LateUpdate() {
    if (_afterFrame) {
        _afterFrame();
    }
}

}  // namespace app
