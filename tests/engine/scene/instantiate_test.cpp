/*
 * Checks what Instantiate copies and what it makes anew. A small hierarchy whose component refers
 * to nodes inside and outside it is duplicated, and the copy's references must lead to its own
 * nodes while outside ones stay as they were. The same is tried with a template that belongs to no
 * scene and with an inactive original. A static count of Awake calls shows when the copies wake,
 * so each test compares it with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/fixtures/scene_fixture.h"

namespace {

// A component with authored fields: a number, a reference inside its own hierarchy and one to
// an object outside it, and references in a list and in an optional.
class Linked : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Linked";

    // Offers each instance field to the visitor under its name, so references appear bare, inside
    // a vector and inside an optional.
    template <class V>
    void VisitFields(V& v) {
        v("count", count);
        v("inside", inside);
        v("outside", outside);
        v("list", list);
        v("maybe", maybe);
    }

    int count = 0;
    engine::Ref<engine::SceneNode> inside;
    engine::Ref<engine::SceneNode> outside;
    std::vector<engine::Ref<Linked>> list;
    std::optional<engine::Ref<engine::SceneNode>> maybe;
    // Counts wakes across all instances (a per-instance counter would be copied with the state).
    static inline int wakes = 0;

protected:
    void Awake() override { ++wakes; }
};

class InstantiateTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    // root -> child, with a Linked on each pointing at each other and at `elsewhere`.
    engine::SceneNode& BuildLive() {
        engine::SceneNode& root = scene.CreateNode("root");
        engine::SceneNode& child = scene.CreateNode("child", &root);
        child.SetLocalPosition({0, 1, 0});
        Linked& rootLinked = root.AddComponent<Linked>();
        Linked& childLinked = child.AddComponent<Linked>();
        rootLinked.count = 7;
        rootLinked.inside = child;
        rootLinked.outside = elsewhere;
        // The child's component comes first and the root's own second, so the test can check by
        // index both a link down the hierarchy and a link back to itself.
        rootLinked.list = {engine::Ref<Linked>(childLinked), engine::Ref<Linked>(rootLinked)};
        rootLinked.maybe = engine::Ref<engine::SceneNode>(child);
        return root;
    }

    // The fixture base is constructed before this member, so the scene already exists when the
    // node is created.
    engine::SceneNode& elsewhere = scene.CreateNode("elsewhere");
};

TEST_F(InstantiateTest, DuplicateCopiesStateAndRemapsInnerReferences) {
    engine::SceneNode& original = BuildLive();
    original.SetPosition({5, 0, 0});
    // Differs from the 7 set in BuildLive, so a copy that fell back to the earlier value would be
    // noticed.
    original.GetComponent<Linked>()->count = 9;  // run-time state is copied too

    // Read after BuildLive, because adding components to nodes in the scene has already woken the
    // two originals.
    const int wakesBefore = Linked::wakes;
    engine::SceneNode& copy = scene.Instantiate(original);
    Linked& linked = *copy.GetComponent<Linked>();
    EXPECT_EQ(linked.count, 9);
    EXPECT_EQ(linked.inside.Get(), copy.Find("child")) << "points into the copy";
    EXPECT_EQ(linked.outside.Get(), &elsewhere) << "outside references are kept";
    // Looked up through the copy, so a reference still leading to the original's child would not
    // match.
    EXPECT_EQ(linked.list[0].Get(), copy.Find("child")->GetComponent<Linked>());
    EXPECT_EQ(linked.list[1].Get(), &linked);
    ASSERT_TRUE(linked.maybe.has_value());
    EXPECT_EQ(linked.maybe->Get(), copy.Find("child"));
    EXPECT_EQ(Linked::wakes - wakesBefore, 2) << "both copied components wake as new objects";
    EXPECT_EQ(copy.Position(), engine::Vec3(5, 0, 0));
    EXPECT_NE(linked.Id(), original.GetComponent<Linked>()->Id());
}

TEST_F(InstantiateTest, TemplateUnderParentKeepsItsLocalPlacement) {
    // A template belongs to no scene: its components never wake.
    auto prototype = std::make_unique<engine::SceneNode>("car");
    prototype->SetLocalPosition({1, 2, 3});
    const int wakesBefore = Linked::wakes;
    Linked& prototypeLinked = prototype->AddComponent<Linked>();
    EXPECT_EQ(Linked::wakes, wakesBefore);

    engine::SceneNode& holder = scene.CreateNode("holder");
    holder.SetPosition({10, 0, 0});
    // Under the holder at (10, 0, 0), the kept local position (1, 2, 3) becomes (11, 2, 3) in the
    // world.
    engine::SceneNode& a = scene.Instantiate(*prototype, &holder);
    Linked& b = scene.Instantiate(prototypeLinked);
    EXPECT_EQ(a.Parent(), &holder);
    EXPECT_EQ(a.LocalPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(a.Position(), engine::Vec3(11, 2, 3));
    EXPECT_EQ(b.Node().Position(), engine::Vec3(1, 2, 3)) << "a root copy at its own placement";
    // One wake for each of the two copies; the template they came from still adds none.
    EXPECT_EQ(Linked::wakes - wakesBefore, 2);
}

TEST_F(InstantiateTest, InactiveCopyWakesWhenActivated) {
    engine::SceneNode& original = BuildLive();
    // The originals woke while active, so switching the root off now affects only what the copy
    // inherits.
    original.SetActive(false);
    const int wakesBefore = Linked::wakes;
    engine::SceneNode& copy = scene.Instantiate(original);
    EXPECT_EQ(Linked::wakes, wakesBefore);
    // Activating the copied root also wakes the component on its child, which only the inactive
    // parent was holding back: two wakes in all.
    copy.SetActive(true);
    EXPECT_EQ(Linked::wakes - wakesBefore, 2);
}

}  // namespace
