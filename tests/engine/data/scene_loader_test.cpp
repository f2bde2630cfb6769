// Loading scene and template files: values, transforms and references arrive; objects wake in
// file order; broken files leave the scene untouched and say what is wrong where; template
// paths stay inside the assets folder; template copies keep their references to themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/math/rotation.h"
#include "tests/engine/data/data_test_components.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using data_test::Everything;
using data_test::Probe;
using engine::SceneNode;
using engine::Vec3;
using ::testing::HasSubstr;
using Log = std::vector<std::string>;

// A car whose root and front wheel refer to each other, by paths relative to the template.
constexpr std::string_view CAR_TEMPLATE = R"({"object": {
  "name": "Car", "tag": "Vehicle",
  "components": [{"type": "Probe", "fields": {"_id": "car", "_partner": "Wheels/Front"}}],
  "children": [{"name": "Wheels", "children": [
    {"name": "Front", "position": [0, 0, 1.5],
     "components": [{"type": "Probe", "fields": {"_id": "wheel", "_partner": "."}}]}]}]}})";

// A truck carrying an instance of the car, and referring into it.
constexpr std::string_view TRUCK_TEMPLATE = R"({"object": {
  "name": "Truck",
  "components": [{"type": "Probe", "fields": {"_id": "truck", "_partner": "Bed/Cargo/Wheels/Front"}}],
  "children": [{"name": "Bed", "children": [
    {"template": "templates/car.json", "name": "Cargo", "position": [0, 1, 0]}]}]}})";

// World positions come out of chained rotations and scales, so they are compared with a tolerance,
// one axis at a time to show which is off.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// GoogleTest builds a new fixture for each test, so the log, the scene and the loaded templates
// start empty every time; the rows of one test share them.
class SceneLoaderTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    SceneLoaderTest() {
        registry.Register<Probe>();
        registry.Register<Everything>();
        // Registered although no test here puts it to work: the row that gives it a field must
        // fail on the field, not on an unknown component type.
        registry.Register<fixtures::Recorder>();
        // The pointer is static and shared by all probes, so it has to be set before the first
        // load for any waking to be recorded.
        Probe::wakeLog = &log;
        // Writing the files loads nothing; a template is read when a scene or a call to Get first
        // asks for it.
        folder.Write("templates/car.json", CAR_TEMPLATE);
        folder.Write("templates/truck.json", TRUCK_TEMPLATE);
    }
    // The log goes away with the fixture while the static pointer stays, so it is cleared to keep
    // a later test's probes from writing into a dead vector.
    ~SceneLoaderTest() override { Probe::wakeLog = nullptr; }

    // The text goes to the same path on each call, which is why expected messages can start with
    // "scenes/test.json".
    engine::LoadResult Load(std::string_view text) {
        return loader.LoadScene(folder.Write("scenes/test.json", text), scene);
    }

    // The library takes the folder's root and the registry, and the loader takes the registry and
    // the library, so this order of declaration must be kept.
    data_test::AssetsFolder folder;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{folder.root, registry};
    engine::SceneLoader loader{registry, library};
};

TEST_F(SceneLoaderTest, LoadsNodesTransformsFieldsAndReferences) {
    // The numbers sit at the edges of their types: -128 is the lowest int8, 65535 the highest
    // unsigned 16-bit value, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit
    // integer. "Line" refers to "Depot" and the parked car before either has been read, so
    // references can be resolved only once all nodes exist.
    const engine::LoadResult result = Load(R"({"name": "Factory", "buildIndex": 3, "objects": [
      {"name": "Line", "layer": 5, "tag": "Belt",
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [
         {"type": "Everything", "fields": {
           "_flag": true, "_small": -128, "_medium": 65535,
           "_big": -9007199254740993, "_huge": 18446744073709551615,
           "_speed": 2.5, "_precise": 0.1, "_label": "line", "_paint": "Blue", "_gear": -1,
           "_size": [3, 4], "_offset": [1, -2, 0.5], "_color": [0.1, 0.2, 0.3, 0.4],
           "_turn": [10, 20, 30], "_counts": [1, 2, 3], "_names": ["a", "b"],
           "_home": {"point": [1, 1, 1], "marker": "Line/Station"},
           "_route": [{"point": [4, 0, 0], "wait": 2, "marker": "Depot/Gate"}, {}],
           "_target": "Depot/Gate", "_probe": "Depot", "_prefab": "templates/car.json"}},
         {"type": "Probe", "enabled": false, "fields": {"_id": "line"}}],
       "children": [{"name": "Station", "active": false,
                     "children": [{"name": "Arm", "position": [0, 1, 0]}]}]},
      {"name": "Depot",
       "components": [{"type": "Probe",
                       "fields": {"_id": "depot", "_partner": "ParkedCar/Wheels/Front"}}],
       "children": [{"name": "Gate"}]},
      {"template": "templates/car.json", "name": "ParkedCar", "position": [5, 0, 0]}
    ]})");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(scene.Name(), "Factory");
    EXPECT_EQ(scene.BuildIndex(), 3);
    ASSERT_EQ(scene.RootCount(), 3u);

    SceneNode& line = scene.Root(0);
    EXPECT_EQ(line.Layer(), 5);
    EXPECT_EQ(line.Tag(), "Belt");
    // Rotations are compared by the angle between them, since a quaternion and its negative stand
    // for the same rotation and differ in each component.
    EXPECT_LT(engine::AngleBetween(line.LocalRotation(), engine::QuatFromEuler({0, 90, 0})), 0.01f);
    SceneNode* arm = scene.FindNode("Line/Station/Arm");
    ASSERT_NE(arm, nullptr);
    // (1,2,3) + rotate 90 degrees about y of (scale 2 * (0,1,0)).
    ExpectNear(arm->Position(), {1, 4, 3});
    EXPECT_FALSE(arm->ActiveInHierarchy()) << "under an inactive station";
    EXPECT_TRUE(arm->ActiveSelf());

    const Everything& e = *line.GetComponent<Everything>();
    EXPECT_TRUE(e._flag);
    EXPECT_EQ(e._small, -128);
    EXPECT_EQ(e._medium, 65535);
    // This is -(2^53 + 1), which a double cannot hold: on a way through floating point it would
    // arrive as -9007199254740992.
    EXPECT_EQ(e._big, -9007199254740993);
    EXPECT_EQ(e._huge, 18446744073709551615u);
    EXPECT_EQ(e._speed, 2.5f);
    // Exact equality holds only if the value stayed a double; passed through a float, 0.1 would
    // come back slightly different.
    EXPECT_EQ(e._precise, 0.1);
    EXPECT_EQ(e._label, "line");
    EXPECT_EQ(e._paint, data_test::Paint::Blue);
    // The file gives this enum as the number -1, while _paint above is given by name; both forms
    // must load.
    EXPECT_EQ(e._gear, data_test::Gear::Reverse);
    EXPECT_EQ(e._size, engine::Vec2(3, 4));
    EXPECT_EQ(e._offset, Vec3(1, -2, 0.5f));
    EXPECT_EQ(e._color, engine::Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_LT(engine::AngleBetween(e._turn, engine::QuatFromEuler({10, 20, 30})), 0.01f);
    EXPECT_EQ(e._counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e._names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e._untouched, 7) << "a field the file lacks keeps its initialiser";
    EXPECT_EQ(e._speedSquared, 6.25f) << "OnAfterDeserialize runs after the fields are set";

    EXPECT_EQ(e._home.point, Vec3(1.0f));
    // The file gives _home no wait, so the initialiser 0.5 stays, and the milliseconds derived
    // from it are 500. The first stop of _route sets 2 and gets 2000.
    EXPECT_EQ(e._home.wait, 0.5f);
    EXPECT_EQ(e._home.marker.Get(), scene.FindNode("Line/Station"));
    EXPECT_EQ(e._home.waitMilliseconds, 500.0f) << "nested structs hear OnAfterDeserialize";
    ASSERT_EQ(e._route.size(), 2u);
    EXPECT_EQ(e._route[0].point, Vec3(4, 0, 0));
    EXPECT_EQ(e._route[0].marker.Get(), scene.FindNode("Depot/Gate")) << "a forward reference";
    EXPECT_EQ(e._route[0].waitMilliseconds, 2000.0f);
    // The second stop is an empty object in the file: it still makes an element, with its defaults
    // and an empty reference, and still derives its 500 milliseconds.
    EXPECT_EQ(e._route[1].point, Vec3(0.0f));
    EXPECT_FALSE(e._route[1].marker);
    EXPECT_EQ(e._route[1].waitMilliseconds, 500.0f);

    SceneNode* depot = scene.FindNode("Depot");
    EXPECT_EQ(e._target.Get(), scene.FindNode("Depot/Gate"));
    EXPECT_EQ(e._probe.Get(), depot->GetComponent<Probe>());
    // The load has already read this template, so Get hands back the stored prototype, and _prefab
    // must point at that very node rather than at a copy.
    const SceneNode* carPrototype = library.Get("templates/car.json");
    ASSERT_NE(carPrototype, nullptr);
    EXPECT_EQ(e._prefab.Get(), carPrototype);
    // Components keep their order in the file, so index 1 is the probe listed after Everything.
    EXPECT_FALSE(line.ComponentAt(1).Enabled());

    // The instance is a copy: overrides applied, template values kept, its references its own.
    SceneNode& parked = scene.Root(2);
    // The instance gives a name and a position, which replace the template's. It gives no tag, so
    // "Vehicle" comes through from the car.
    EXPECT_EQ(parked.Name(), "ParkedCar");
    EXPECT_EQ(parked.Tag(), "Vehicle");
    ExpectNear(parked.Position(), {5, 0, 0});
    Probe* parkedCar = parked.GetComponent<Probe>();
    Probe* parkedWheel = parked.Find("Wheels/Front")->GetComponent<Probe>();
    EXPECT_EQ(parkedCar->_partner.Get(), parkedWheel);
    EXPECT_EQ(parkedWheel->_partner.Get(), parkedCar);
    EXPECT_EQ(depot->GetComponent<Probe>()->_partner.Get(), parkedWheel)
        << "a scene reference into an instance reaches the copy, not the prototype";

    // The prototype's components never woke; a disabled component still wakes.
    EXPECT_EQ(log, (Log{"line", "depot", "car", "wheel"}));
    // A prototype belongs to no scene, which is why "car" and "wheel" stand in the log once, for
    // the parked copy alone.
    EXPECT_EQ(carPrototype->GetScene(), nullptr);
}

TEST_F(SceneLoaderTest, ObjectsWakeInFileOrder) {
    // Names sort differently from the file order, so a sorted walk would show.
    const engine::LoadResult result = Load(R"({"objects": [
      {"name": "Zulu", "components": [{"type": "Probe", "fields": {"_id": "zulu"}}],
       "children": [{"name": "Child", "components": [{"type": "Probe", "fields": {"_id": "zulu/child"}}]}]},
      {"name": "Mike", "components": [{"type": "Probe", "fields": {"_id": "mike-1"}},
                                      {"type": "Probe", "fields": {"_id": "mike-2"}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe", "fields": {"_id": "hidden"}}]},
      {"name": "Alpha", "components": [{"type": "Probe", "fields": {"_id": "alpha"}}]}
    ]})");
    ASSERT_TRUE(result.ok) << result.error;
    // A node's components wake in the order listed, then its children, then the next root.
    // "hidden" is missing because its node is inactive.
    EXPECT_EQ(log, (Log{"zulu", "zulu/child", "mike-1", "mike-2", "alpha"}));
    // Waking was put off, not dropped: it happens when the node first becomes active.
    scene.FindNode("Hidden")->SetActive(true);
    EXPECT_EQ(log.back(), "hidden");
}

// One row of the table of faults. `at` and `fault` are looked for separately in the message, so
// `fault` may be just the telling part of it.
struct BrokenFile {
    const char* what;
    // The second root of the file; the first is always good, so a half-applied load would show.
    std::string object;
    // Where the fault is reported: the file (a template's, for faults inside one), then the path.
    std::string at;
    std::string fault;
};

// The node has a single component, so a fault in the fields lies under /components/0/fields of
// that node.
std::string WithFields(const std::string& fields) {
    return R"({"name": "A", "components": [{"type": "Everything", "fields": {)" + fields + "}}]}";
}

TEST_F(SceneLoaderTest, BrokenFilesNameFilePathAndFaultAndLeaveTheSceneUntouched) {
    // The two files close a circle in different ways: the root of this one is itself an instance
    // of loop_b, which holds loop_a as a child. The self template below closes one through a
    // reference field instead.
    folder.Write("templates/loop_a.json", R"({"object": {"template": "templates/loop_b.json"}})");
    folder.Write(
        "templates/loop_b.json",
        R"({"object": {"name": "B", "children": [{"template": "templates/loop_a.json"}]}})");
    folder.Write("templates/self.json", R"({"object": {"name": "S", "components": [
                   {"type": "Probe", "fields": {"_partner": "templates/self.json"}}]}})");
    folder.Write("templates/broken.json",
                 R"({"object": {"name": "X", "components": [{"type": "Nope"}]}})");
    // A sound template without a Probe, so a Probe reference to it fails on the missing component
    // and on nothing else.
    folder.Write("templates/plain.json", R"({"object": {"name": "Plain"}})");
    // Index 1 because the loop below puts the good root in front of each broken one.
    const std::string scene1 = "scenes/test.json: /objects/1";
    const std::string fields = scene1 + "/components/0/fields";

    const std::vector<BrokenFile> files = {
        {"unknown component type", R"({"name": "A", "components": [{"type": "Foo"}]})",
         scene1 + "/components/0/type", R"(unknown component type "Foo")"},
        {"unknown field", WithFields(R"("_sped": 3)"), fields + "/_sped",
         R"(unknown field "_sped")"},
        {"wrong type", WithFields(R"("_speed": "fast")"), fields + "/_speed",
         "expected a number, found a string"},
        {"wrong type deep inside", WithFields(R"("_route": [{}, {"point": [1, 0, "up"]}])"),
         fields + "/_route/1/point/2", "expected a number, found a string"},
        {"reference to nothing", WithFields(R"("_target": "Factory/Arm")"), fields + "/_target",
         R"(reference "Factory/Arm" resolves to nothing)"},
        {"reference to a node without the component", WithFields(R"("_probe": "A")"),
         fields + "/_probe", R"(reference "A" names a node without a Probe)"},
        {"template without the component", WithFields(R"("_probe": "templates/plain.json")"),
         fields + "/_probe", R"(template "templates/plain.json" has no Probe on its root)"},
        {"out-of-range integer", WithFields(R"("_small": 300)"), fields + "/_small",
         "value 300 does not fit in int8"},
        {"unknown enum name", WithFields(R"("_paint": "Purple")"), fields + "/_paint",
         R"(unknown value "Purple" (expected one of Red, Green, Blue))"},
        {"fields on a component without any",
         R"({"name": "A", "components": [{"type": "Recorder", "fields": {"x": 1}}]})",
         scene1 + "/components/0/fields/x", R"(unknown field "x")"},
        {"misspelt node key", R"({"name": "A", "positon": [0, 0, 0]})", scene1 + "/positon",
         R"(unknown key "positon" in a node)"},
        {"bad JSON syntax", R"({"name": "A",, })", "scenes/test.json",
         "syntax error at line 3, column 16"},
        {"template path escaping the assets folder", R"({"template": "../secret.json"})",
         scene1 + "/template", "(\"..\" is not allowed)"},
        {"template cycle", R"({"template": "templates/loop_a.json"})", scene1 + "/template",
         "template cycle: templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json"},
        {"template referring to itself", R"({"template": "templates/self.json"})",
         "templates/self.json: /object/components/0/fields/_partner",
         "template cycle: templates/self.json -> templates/self.json"},
        {"fault inside a template", R"({"template": "templates/broken.json"})",
         "templates/broken.json: /object/components/0/type", R"(unknown component type "Nope")"},
    };
    for (const BrokenFile& file : files) {
        SCOPED_TRACE(file.what);
        // The file names a scene of its own: a failed load must not give the scene its identity.
        const engine::LoadResult result = Load(
            "{\"name\": \"Broken\", \"buildIndex\": 9, \"objects\": [\n  {\"name\": "
            "\"Good\", \"components\": [{\"type\": \"Probe\"}]},\n  " +
            file.object + "\n]}");
        EXPECT_FALSE(result.ok);
        // The colon after the path makes sure the path ends there; without it a message naming a
        // deeper place would match as well.
        EXPECT_THAT(result.error, HasSubstr(file.at + ": "));
        EXPECT_THAT(result.error, HasSubstr(file.fault));
        EXPECT_EQ(scene.RootCount(), 0u);
        // The file says "Broken" and 9, so these values show that the scene kept what it had
        // before the load.
        EXPECT_EQ(scene.Name(), "Test");
        EXPECT_EQ(scene.BuildIndex(), 0);
        // The good root comes first and has a probe, so waking nodes before the whole file has
        // been checked would leave an entry here.
        EXPECT_TRUE(log.empty());
    }

    // Calls the loader directly, since Load would create the file first.
    const engine::LoadResult missing = loader.LoadScene(folder.root / "scenes/none.json", scene);
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.error, HasSubstr("scenes/none.json: cannot open the file"));
}

TEST_F(SceneLoaderTest, TemplatePathsMustStayInsideTheAssetsFolder) {
    // A sibling whose name begins with the assets folder's own name, so that comparing the two
    // paths as plain text would take it for a place inside.
    const std::filesystem::path outside =
        folder.root.parent_path() / (folder.root.filename().string() + "-outside");
    std::filesystem::create_directories(outside);
    // A well-formed template, so the path is the one thing that can get it refused. The temporary
    // stream closes at the end of the statement, which puts the text on disk before it is looked
    // up.
    std::ofstream(outside / "secret.json") << R"({"object": {"name": "Secret"}})";
    // The link makes "linked/secret.json" look harmless as text, with no ".." in it; where it
    // leads shows only when the link is followed.
    std::filesystem::create_directory_symlink(outside, folder.root / "linked");

    const struct {
        const char* path;
        const char* fault;
    } refused[] = {
        {"", "empty template path"},
        {"/etc/secret.json", "is absolute"},
        {"templates\\car.json", "contains a backslash"},
        {"templates/../../secret.json", "leaves the assets folder (\"..\" is not allowed)"},
        {"templates/", "does not name a file"},
        {"linked/secret.json", "leads outside the assets folder"},
        {"templates/missing.json", "templates/missing.json: cannot open the file"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.path);
        std::string error;
        EXPECT_EQ(library.Get(row.path, error), nullptr);
        EXPECT_THAT(error, HasSubstr(row.fault));
    }
    // Neither the refused paths nor the good files written by the fixture have left a prototype
    // behind.
    EXPECT_EQ(library.LoadedCount(), 0u);

    std::string error;
    const SceneNode* car = library.Get("templates/car.json", error);
    ASSERT_NE(car, nullptr) << error;
    // Two spellings of one path must share a prototype, or pointers to the same template would
    // differ depending on how a file wrote it.
    EXPECT_EQ(library.Get("./templates//car.json", error), car) << "one prototype per file";
    EXPECT_EQ(library.PathOf(*car), "templates/car.json");
    // The folder lies beside the assets folder, not in it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

TEST_F(SceneLoaderTest, InstancesOfALoadedTemplateAreIndependentCopies) {
    std::string error;
    const SceneNode* truck = library.Get("templates/truck.json", error);
    ASSERT_NE(truck, nullptr) << error;
    EXPECT_TRUE(log.empty()) << "prototypes never wake";

    struct Parts {
        Probe* truck;
        Probe* car;
        Probe* wheel;
    };
    // Looks up by paths below the root, so it works alike on a prototype and on a copy, whatever
    // the root is called.
    const auto partsOf = [](const SceneNode& root) {
        return Parts{root.GetComponent<Probe>(), root.Find("Bed/Cargo")->GetComponent<Probe>(),
                     root.Find("Bed/Cargo/Wheels/Front")->GetComponent<Probe>()};
    };
    const Parts prototype = partsOf(*truck);
    SceneNode& first = scene.Instantiate(*truck);
    SceneNode& second = scene.Instantiate(*truck);
    const Parts a = partsOf(first);
    const Parts b = partsOf(second);

    // Each tree must be closed in itself. The truck's reference reaches into the nested car, while
    // the car's own "Wheels/Front" is still read from the car, not from the truck around it.
    for (const Parts& parts : {prototype, a, b}) {
        EXPECT_EQ(parts.truck->_partner.Get(), parts.wheel);
        EXPECT_EQ(parts.car->_partner.Get(), parts.wheel);
        EXPECT_EQ(parts.wheel->_partner.Get(), parts.car);
    }
    // With the checks above, two different wheels mean that neither copy refers into the other.
    EXPECT_NE(a.wheel, b.wheel);
    // The bed stays at the origin, the cargo adds (0, 1, 0) and the front wheel (0, 0, 1.5).
    ExpectNear(first.Find("Bed/Cargo/Wheels/Front")->Position(), {0, 1, 1.5f});

    a.car->_id = "repainted";
    EXPECT_EQ(b.car->_id, "car");
    EXPECT_EQ(prototype.car->_id, "car");
    // From here on the pointers in `a` dangle, so the checks below use `b` alone.
    scene.DestroyImmediate(first);
    EXPECT_EQ(b.truck->_partner.Get(), b.wheel) << "the second copy owes nothing to the first";
    // Waking took place inside Instantiate, once per copy and before the rename, so "repainted"
    // does not appear and the prototype adds nothing.
    EXPECT_EQ(log, (Log{"truck", "car", "wheel", "truck", "car", "wheel"}));
}

}  // namespace
