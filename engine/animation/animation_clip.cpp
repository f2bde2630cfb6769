// Keyframe sampling of clips.
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/rotation.h"

namespace engine {

// Each call appends one entry to both _held and _tracks, so an index means the same track in
// either list. The keys are sorted first because Sample finds its place in them by binary search.
void AnimationClip::AddTrack(AnimationTrack track) {
    // Stability matters for keys that share a time: Sample blends towards the first of them and
    // continues from the last, so two keys at 1.0 make a jump there.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    HeldValue& held = _held.emplace_back();
    // The empty test guards front() below, since all_of is true for an empty range.
    held.held = !track.keys.empty() &&
                std::all_of(track.keys.begin(), track.keys.end(), [&](const AnimationKey& key) {
                    return key.value == track.keys.front().value;
                });
    if (held.held) {
        const Vec4 value = track.keys.front().value;
        held.vector = Vec3(value);
        if (track.property == AnimationProperty::Rotation) {
            // Quat takes w first, while a key stores x, y, z, w.
            held.rotation = glm::normalize(Quat(value.w, value.x, value.y, value.z));
        } else if (track.property == AnimationProperty::EulerAngles) {
            held.rotation = glm::normalize(QuatFromEuler(Vec3(value)));
        }
        // The node's setter normalises what it is given: kept in a form that normalising leaves
        // as it is, so that comparing tells a node that already shows it.
        for (int i = 0; i < 3 && glm::normalize(held.rotation) != held.rotation; ++i) {
            held.rotation = glm::normalize(held.rotation);
        }
    }
    _tracks.push_back(std::move(track));
}

void AnimationClip::AddEvent(AnimationClipEvent event) {
    // Kept sorted on insertion so that events at the same time stay in authored order.
    auto at = std::upper_bound(
        _events.begin(), _events.end(), event.time,
        [](float time, const AnimationClipEvent& other) { return time < other.time; });
    _events.insert(at, std::move(event));
}

float AnimationClip::LocalTime(double playTime) const {
    // A zero length must leave here, as fmod by zero gives NaN.
    if (_length <= 0.0f || playTime <= 0.0) {
        return 0.0f;
    }
    const double length = _length;
    if (!_loop) {
        return static_cast<float>(std::min(playTime, length));
    }
    // With a length of 1.5, a play time of 4.0 becomes 1.0, and exactly 3.0 becomes 0, the start
    // rather than the end.
    const double wrapped = std::fmod(playTime, length);
    return static_cast<float>(std::clamp(wrapped, 0.0, length));
}

Vec4 AnimationClip::Sample(const AnimationTrack& track, float time) {
    const std::vector<AnimationKey>& keys = track.keys;
    if (keys.empty()) {
        return Vec4(0.0f);
    }
    // The first key later than `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& key) { return t < key.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    if (track.interpolation == KeyInterpolation::Constant) {
        return a.value;
    }
    const float span = b.time - a.time;
    // For keys at 1.0 and 3.0, time 1.5 gives t = 0.25.
    const float t = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
    if (track.property == AnimationProperty::Rotation) {
        const Quat qa(a.value.w, a.value.x, a.value.y, a.value.z);
        const Quat qb(b.value.w, b.value.x, b.value.y, b.value.z);
        // slerp takes the shorter way round, so one key pair cannot turn a node by more than 180
        // degrees.
        const Quat q = glm::slerp(qa, qb, t);
        return Vec4(q.x, q.y, q.z, q.w);
    }
    // Euler angles are blended here too and returned in degrees, not as a quaternion.
    return a.value + (b.value - a.value) * t;
}

}  // namespace engine
