// A clip: keyframe tracks over the LOCAL transform of a node and of its descendants, plus events
// at given times. Clips are immutable once built (AnimationLibrary loads them from JSON, tests
// and tools may build them in code) and shared by every animator that plays them.
//
// Times are seconds from the start of the clip. A track names its node by a '/'-separated path
// relative to the animated node ("" is the node itself, "Arm/Hand" a descendant) and animates one
// property: position, rotation as a quaternion, rotation as Euler degrees (interpolated per
// angle, so a key pair 0 -> 360 is a full turn), or scale. Between keys values are interpolated
// linearly (quaternions by slerp) or held until the next key (Constant); before the first key
// the first value holds, after the last key the last one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/data/field_traits.h"
#include "engine/math/types.h"

namespace engine {

enum class AnimationProperty : uint8_t { Position, Rotation, EulerAngles, Scale };

template <>
struct EnumNames<AnimationProperty> {
    static constexpr std::array<std::string_view, 4> NAMES{"position", "rotation", "euler",
                                                           "scale"};
};

enum class KeyInterpolation : uint8_t { Linear, Constant };

template <>
struct EnumNames<KeyInterpolation> {
    static constexpr std::array<std::string_view, 2> NAMES{"linear", "constant"};
};

// A key's value: xyz for positions, Euler angles and scales; xyzw for quaternions.
struct AnimationKey {
    float time = 0.0f;
    Vec4 value{0.0f};
};

struct AnimationTrack {
    std::string path;
    AnimationProperty property = AnimationProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    // Sorted by time; at least one.
    std::vector<AnimationKey> keys;
};

struct AnimationClipEvent {
    float time = 0.0f;
    std::string operation;
    AnimationEventArgs args;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // Seconds; a looping clip wraps at this time, a clip that does not loop holds its end.
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    // Sorted by time (events at the same time keep their authored order).
    const std::vector<AnimationClipEvent>& Events() const { return _events; }

    // --- building (before the clip is shared) ---
    void SetLength(float seconds) { _length = seconds; }
    void SetLoop(bool loop) { _loop = loop; }
    // Keys are sorted by time here.
    void AddTrack(AnimationTrack track);
    void AddEvent(AnimationClipEvent event);

    // The clip's own time for `playTime` seconds of playing: wrapped for a looping clip, held in
    // [0, Length] otherwise.
    float LocalTime(double playTime) const;
    // A track's value at clip time `time` (xyz, or a quaternion in xyzw).
    static Vec4 Sample(const AnimationTrack& track, float time);

    // A track whose keys all hold one value: the same pose at every time.
    struct HeldValue {
        bool held = false;
        Vec3 vector{0.0f};                      // a position or scale
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // a rotation, either kind, unit length
    };
    // One per track, in the order of Tracks().
    const std::vector<HeldValue>& HeldValues() const { return _held; }

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<HeldValue> _held;
    std::vector<AnimationClipEvent> _events;
};

}  // namespace engine
