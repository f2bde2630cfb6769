// Path tweens (Tweens::Path): the node's world position along a TweenPath built from its position
// when the tween starts, optionally facing along the path, reporting the path points it passes
// through OnWaypointChange. Internal to engine/tween.
#pragma once

#include "engine/tween/tween_behaviour.h"

namespace engine {

class PathBehaviour final : public TweenBehaviour {
public:
    bool Begin(const TweenContext& tween, float& measure) const override;
    bool Apply(const TweenContext& tween, const TweenProgress& progress) const override;
    // Every loop reports its points again.
    void StartLoop(const TweenContext& tween, bool rewinding) const override;
    void Reset(TweenExtras& extras) const override;

private:
    static void Face(SceneNode& node, TweenPathData& data, float distance, Vec3 along,
                     bool backward);
    static bool ReportPoints(const TweenContext& tween, float distance,
                             const TweenProgress& progress);
};

}  // namespace engine
