/*
 * Exercises the singleton base through two small components: lookup, duplicates, creation on
 * demand, survival of scene loads, and the shutdown flag that stops a destroyed manager from being
 * made again. The instance and the flag are static per type and outlive an engine, so the fixture
 * resets both types before and after each test. LoadManagers imitates a scene load, while
 * Instance() on an empty scene takes the creation path.
 */
#include "game/core/singleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Manager : public game::Singleton<Manager> {
public:
    int wakes = 0;

protected:
    // The base wake is what registers the instance or removes a duplicate, so an override has to
    // call it. The count then shows how often a wake ran to its end.
    void Awake() override {
        Singleton<Manager>::Awake();
        ++wakes;
    }
};

// A second type that shows shutting down one singleton leaves another untouched.
class Other : public game::Singleton<Other> {};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        previousSink = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // An earlier test's engine may have left the shutdown flag set.
        Manager::ResetInstance();
        Other::ResetInstance();
    }
    ~SingletonTest() override {
        // Members are destroyed in reverse order, so `lines` goes before `engine`. Restoring the
        // sink first keeps the engine's teardown from logging into a vector that no longer exists.
        engine::Log::SetSink(previousSink);
        // Leave no shutdown flag behind for the next test.
        Manager::ResetInstance();
        Other::ResetInstance();
    }

    void Frame() { engine.Loop().RunFrame(1.0f / 60.0f); }

    // Builds roots outside the scene and adds them all at once, as a scene load does.
    std::vector<engine::SceneNode*> LoadManagers(int count) {
        std::vector<std::unique_ptr<engine::SceneNode>> roots;
        std::vector<engine::SceneNode*> nodes;
        for (int i = 0; i < count; ++i) {
            auto node = std::make_unique<engine::SceneNode>("manager" + std::to_string(i));
            node->AddComponent<Manager>();
            nodes.push_back(node.get());
            roots.push_back(std::move(node));
        }
        // Ownership moves to the scene here; the raw pointers in `nodes` stay valid because the
        // nodes themselves do not move.
        engine.GetScene().AdoptRoots(std::move(roots));
        return nodes;
    }

    engine::Engine engine;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
};

TEST_F(SingletonTest, OneManagerIsFoundAndSurvivesSceneLoads) {
    engine::SceneNode* node = LoadManagers(1)[0];
    Manager* manager = node->GetComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_EQ(Manager::Instance(), manager);
    EXPECT_TRUE(engine.GetScene().SurvivesSceneLoads(*node));
    EXPECT_TRUE(lines.empty());
    engine.ResetScene("Game", 0);
    EXPECT_EQ(Manager::Instance(), manager) << "the manager survives the scene load";
}

TEST_F(SingletonTest, DuplicateLogsOncePerSearchAndDestroysItself) {
    std::vector<engine::SceneNode*> nodes = LoadManagers(2);
    // References turn empty when their object is destroyed, whereas the raw pointer to the
    // duplicate would dangle after the frame.
    engine::Ref<engine::SceneNode> first(nodes[0]);
    engine::Ref<engine::SceneNode> second(nodes[1]);
    ASSERT_EQ(lines.size(), 1u) << "only the first wake had to search";
    EXPECT_EQ(lines[0], game::SINGLETON_DUPLICATE_ERROR);
    Frame();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "the duplicate destroyed its own object";
    EXPECT_EQ(Manager::Instance(), first->GetComponent<Manager>());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SingletonTest, MissingManagerIsCreatedOnce) {
    Manager* created = Manager::Instance();
    ASSERT_NE(created, nullptr);
    // A single wake also rules out a second manager being created when the first looks itself up.
    EXPECT_EQ(created->wakes, 1) << "its wake ran, and found itself while the lookup was held";
    EXPECT_EQ(Manager::Instance(), created);
    EXPECT_EQ(engine.GetScene().RootCount(), 1u);
    EXPECT_EQ(created->Node().Name(), "");
    EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, DestroyedInstanceMeansShutdownUntilANewOneWakes) {
    Manager* manager = Manager::Instance();
    Other* other = Other::Instance();
    engine.GetScene().DestroyImmediate(manager->Node());
    EXPECT_EQ(Manager::Instance(), nullptr) << "no new manager is made while shutting down";
    EXPECT_EQ(engine.GetScene().Count<Manager>(), 0u);
    EXPECT_EQ(Other::Instance(), other) << "each type has its own state";

    // A manager that wakes normally lifts the shutdown state, so Instance() finds it without a
    // call to ResetInstance.
    Manager& fresh = engine.GetScene().CreateNode("fresh").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &fresh);

    engine.GetScene().DestroyImmediate(fresh.Node());
    Manager::ResetInstance();
    Manager* recreated = Manager::Instance();
    ASSERT_NE(recreated, nullptr) << "ResetInstance clears the shutdown flag";
}

TEST_F(SingletonTest, ResetInstanceDestroysAtOnceOrOnlyClearsTheFlag) {
    Manager::ResetInstance();
    EXPECT_EQ(engine.GetScene().RootCount(), 0u) << "with no instance it only clears the flag";
    // Instance() creates the manager here, which shows that the reset above left no shutdown flag.
    // No frame runs before the check below, so a deferred destruction would fail it.
    engine::Ref<Manager> manager(Manager::Instance());
    Manager::ResetInstance();
    EXPECT_FALSE(manager) << "destroyed immediately, not at the end of the frame";
    Manager::Initialize();
    EXPECT_EQ(engine.GetScene().Count<Manager>(), 1u);
}

// A screen that asks for its manager from its destruction call, as screens do on shutdown.
class AsksOnDestroy : public engine::Component {
public:
    // Static because the component is already gone when the test reads the count.
    static inline int asked = 0;

protected:
    void OnDestroy() override {
        Manager::Instance();
        ++asked;
    }
};

TEST(SingletonShutdownTest, LookupWhileTheEngineShutsDownIsSafe) {
    {
        // The engine lives in its own block so that its destructor runs before the assertions. The
        // fixture is not used because its engine would still be alive when live objects are
        // counted.
        engine::Engine engine;
        Manager::ResetInstance();
        // No manager exists, so the lookup searches the scene that is being emptied and makes
        // one there; that one must go with the rest.
        engine.GetScene().CreateNode("screen").AddComponent<AsksOnDestroy>();
    }
    EXPECT_EQ(AsksOnDestroy::asked, 1);
    EXPECT_EQ(engine::Object::LiveObjectCount(), 0u) << "nothing outlives the engine";
    Manager::ResetInstance();
}

}  // namespace
