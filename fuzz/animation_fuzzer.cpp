// Animation files: each input is written as assets/animations/fuzz.json of a scratch assets
// folder and read through a fresh AnimationLibrary, its controller and then each clip it names.
// What loads must keep the promises the players rely on (animator_controller.h,
// animation_clip.h): indices in range, keys sorted, times and speeds usable; and sampling it
// must not fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator_controller.h"
#include "fuzz/fuzz_support.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;

// Feeds arbitrary bytes to the animation loader and aborts on a result that breaks its rules. Each
// input replaces the same scratch file, which a new library then reads twice over: as a
// controller, and clip by clip under the names found in the raw JSON. CheckController also runs
// CheckClip on the clips its states hold, including those from other files. A refused file is a
// valid outcome as long as the loader gives a reason.
constexpr const char* PATH = "animations/fuzz.json";

// A number too large for a double once ended the program
// (tests/engine/animation/fixtures/number_overflow.json); the library now refuses such a file.
// Set this to true to skip those inputs again while hunting something else.
constexpr bool SKIP_NUMBER_OVERFLOW = false;

// Another file for clips named across files ("animations/other.json#Other").
constexpr const char* OTHER = R"({
  "clips": [{"name": "Other", "length": 1,
             "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                                       {"time": 1, "value": [2, 2, 2]}]}]}]
})";

// Fail does not return, so each check may rely on the ones before it: the empty test on a track's
// keys is what makes front() and back() valid further down.
void CheckClip(const AnimationClip& clip) {
    const float length = clip.Length();
    // The isfinite test is needed for NaN, which compares false with 0 and would pass the sign
    // test alone.
    if (!std::isfinite(length) || length < 0.0f) {
        fuzz::Fail("clip '" + clip.Name() + "' has the length " + std::to_string(length));
    }
    for (const engine::AnimationTrack& track : clip.Tracks()) {
        if (track.keys.empty()) {
            fuzz::Fail("a track of clip '" + clip.Name() + "' has no keys");
        }
        for (size_t k = 0; k < track.keys.size(); ++k) {
            // Equal neighbours are allowed: times 0, 0.5, 0.5, 1 pass, while 0, 0.5, 0.4 fail at
            // the third key.
            if (!std::isfinite(track.keys[k].time) ||
                (k > 0 && track.keys[k].time < track.keys[k - 1].time)) {
                fuzz::Fail("the keys of a track of clip '" + clip.Name() +
                           "' are not finite times in order");
            }
        }
        // Probes before, inside and past the clip and exactly on the outer keys; a length of 2
        // gives -1, 0, 1, 2 and 3. The sampled values are ignored, since only a fault while
        // sampling matters here.
        for (const float time : {-1.0f, 0.0f, length * 0.5f, length, length + 1.0f,
                                 track.keys.front().time, track.keys.back().time}) {
            (void)AnimationClip::Sample(track, time);
        }
    }
    for (size_t e = 0; e < clip.Events().size(); ++e) {
        const float time = clip.Events()[e].time;
        if (!std::isfinite(time) || (e > 0 && time < clip.Events()[e - 1].time)) {
            fuzz::Fail("the events of clip '" + clip.Name() + "' are not finite times in order");
        }
    }
    // Covers the start, ordinary times, a very long run and a negative time; the result must be
    // finite but is not compared with the clip's length.
    for (const double playTime : {0.0, 0.25, 1.0, 1e6, -1.0}) {
        const float local = clip.LocalTime(playTime);
        if (!std::isfinite(local)) {
            fuzz::Fail("clip '" + clip.Name() +
                       "' turns a play time into a local time that is "
                       "not finite");
        }
    }
}

// Indices are compared as signed ints, so that a negative one is caught as such instead of
// wrapping to a large unsigned value.
void CheckController(const AnimatorController& controller) {
    const int states = static_cast<int>(controller.States().size());
    const int parameters = static_cast<int>(controller.Parameters().size());
    // With no states, no index could be valid, so the default state is left unchecked.
    if (states > 0 && (controller.DefaultState() < 0 || controller.DefaultState() >= states)) {
        fuzz::Fail("the default state " + std::to_string(controller.DefaultState()) +
                   " is not one of " + std::to_string(states));
    }
    for (const engine::AnimatorState& state : controller.States()) {
        if (!std::isfinite(state.speed) || state.speed < 0.0f) {
            fuzz::Fail("state '" + state.name + "' has the speed " + std::to_string(state.speed));
        }
        // A state without a clip is accepted.
        if (state.clip != nullptr) {
            CheckClip(*state.clip);
        }
    }
    for (const engine::AnimatorTransition& transition : controller.Transitions()) {
        // ANY_STATE is accepted as a source only, never as a target. With 3 states, the other
        // valid indices are 0 to 2.
        if ((transition.from != engine::ANY_STATE &&
             (transition.from < 0 || transition.from >= states)) ||
            transition.to < 0 || transition.to >= states) {
            fuzz::Fail("a transition from " + std::to_string(transition.from) + " to " +
                       std::to_string(transition.to) + " among " + std::to_string(states) +
                       " states");
        }
        // The exit time counts only when hasExitTime is set, and may then be negative; a duration
        // may not.
        if (!std::isfinite(transition.duration) || transition.duration < 0.0f ||
            (transition.hasExitTime && !std::isfinite(transition.exitTime))) {
            fuzz::Fail("a transition has a duration or exit time that cannot be waited for");
        }
        for (const engine::AnimatorCondition& condition : transition.conditions) {
            // When the controller has no parameters, any condition at all fails here.
            if (condition.parameter < 0 || condition.parameter >= parameters) {
                fuzz::Fail("a condition names parameter " + std::to_string(condition.parameter) +
                           " of " + std::to_string(parameters));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SKIP_NUMBER_OVERFLOW && fuzz::HasOverflowingNumber(data, size)) {
        return 0;
    }
    // Runs once per process, on the first input that gets this far. The log is silenced before any
    // other work, and other.json is written after the copy so that it replaces a project file of
    // that name.
    static const std::filesystem::path assets = [] {
        fuzz::QuietLog();
        const std::filesystem::path root = fuzz::ScratchFolder::Path() / "assets";
        fuzz::CopyProjectAssets(root, "animations");
        fuzz::WriteFile(root / "animations" / "other.json", OTHER);
        return root;
    }();
    fuzz::WriteFile(assets / PATH, data, size);
    // Built anew after the file is written, so nothing loaded for an earlier input can stand in
    // for this one.
    engine::AnimationLibrary library(assets);
    std::string error;
    const std::shared_ptr<const AnimatorController> controller = library.GetController(PATH, error);
    fuzz::Report(error);
    if (controller != nullptr) {
        CheckController(*controller);
    } else if (error.empty()) {
        fuzz::Fail("GetController returned no controller and no error");
    }
    // Clips are tried even when the controller was refused. Input that is not JSON of the expected
    // shape yields no names, and the loop is skipped.
    for (const std::string& name : fuzz::NamesIn(data, size, "clips")) {
        // Without this, an earlier message would hide a GetClip that fails without giving a
        // reason.
        error.clear();
        const std::shared_ptr<const AnimationClip> clip =
            library.GetClip(std::string(PATH) + "#" + name, error);
        fuzz::Report(error);
        if (clip != nullptr) {
            CheckClip(*clip);
        } else if (error.empty()) {
            fuzz::Fail("GetClip returned no clip and no error");
        }
    }
    return 0;
}
