// Scene and template files made to hurt: duplicate keys, NUL bytes, numbers out of range, deep
// nesting, template chains and template bombs, special files where a file is expected. Each must
// fail with a message naming the file, the place and the fault or limit, in printable text,
// without crashing, hanging or exhausting memory, and leave the scene untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <ios>
#include <string>
#include <vector>

#include "engine/core/text_escape.h"
#include "engine/data/component_registry.h"
#include "engine/data/data_limits.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "tests/engine/data/data_test_components.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using ::testing::HasSubstr;

// Throws what its field says once it is read, as code a file drives may.
class Thrower : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Thrower";

    std::string _message;

    template <class V>
    void VisitFields(V& v) {
        // The name given here is the key the scene file must use under "fields".
        v("_message", _message);
    }
    // Fields are set before this runs, so the text thrown is the one the file gave.
    void OnAfterDeserialize() { throw std::ios_base::failure(_message); }
};

// A node nested `levels` deep: {"name": "N", "children": [{"name": "N", "children": [...]}]}.
std::string NestedNode(size_t levels, const std::string& innermost = R"({"name": "Leaf"})") {
    std::string text;
    // Counting starts at 1 because the innermost node is a level too: NestedNode(3) opens two
    // wrappers around the leaf. Each wrapper adds one node level but two JSON levels, an object
    // and an array.
    for (size_t i = 1; i < levels; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    text += innermost;
    for (size_t i = 1; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

// The text in front is 13 bytes long, so `objects` starts at column 14. Expected places count on
// it: in "tru\n" the newline is the fourth byte, hence column 17.
std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

std::string Instance(const std::string& path) {
    return R"({"template": ")" + path + R"("})";
}

class SceneLoaderHostileTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    SceneLoaderHostileTest() {
        // Members are initialised before this body runs, so the library and the loader were built
        // over an empty registry and must see the types added afterwards.
        registry.Register<data_test::Probe>();
        registry.Register<data_test::Everything>();
        registry.Register<Thrower>();
        // The NUL row's path begins with this one: a path cut off at its NUL would find a good
        // template here and load.
        folder.Write("templates/car.json", R"({"object": {"name": "Car"}})");
    }

    // Loads `file` and checks that it fails with a message holding each of `faults`, in
    // printable text, leaving the scene as it was.
    void ExpectRefused(const std::filesystem::path& file, const std::vector<std::string>& faults) {
        // The last check expects no roots at all, so a test may call this only while the scene is
        // empty, before any load that succeeds.
        const engine::LoadResult result = loader.LoadScene(file, scene);
        EXPECT_FALSE(result.ok);
        for (const std::string& fault : faults) {
            EXPECT_THAT(result.error, HasSubstr(fault));
        }
        EXPECT_TRUE(engine::TextEscape::IsPrintable(result.error)) << result.error;
        EXPECT_LT(result.error.size(), 1000u) << "a message, not a dump of the file";
        EXPECT_EQ(result.error.find("... ..."), std::string::npos) << "one gap where it is cut";
        EXPECT_EQ(scene.RootCount(), 0u);
    }

    // Order matters: members are built from top to bottom and destroyed in reverse, so the library
    // and the loader do not outlive what they were given.
    data_test::AssetsFolder folder;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{folder.root, registry};
    engine::SceneLoader loader{registry, library};
};

TEST_F(SceneLoaderHostileTest, MalformedTextNamesTheFileThePlaceAndTheFault) {
    folder.Write("templates/twice.json", R"({"object": {"name": "D", "name": "E"}})");
    const std::string node = R"({"name": "A", )";
    // In the first row the earlier "position" also has the wrong type, yet the repeat is what must
    // be reported. The NUL row gives its length because a string built from the bare literal would
    // end at the NUL and be a good scene.
    const struct {
        const char* what;
        std::string text;
        std::string fault;
    } rows[] = {
        {"a key given twice", Scene(node + R"("position": "bad", "position": [1, 1, 1]})"),
         R"(scenes/test.json: /objects/0/position: the key "position" is given twice)"},
        {"a field given twice",
         Scene(node +
               R"("components": [{"type": "Everything", "fields": {"_speed": 1, "_speed": 2}}]})"),
         R"(/objects/0/components/0/fields/_speed: the key "_speed" is given twice)"},
        {"a key given twice in a template", Scene(Instance("templates/twice.json")),
         R"(templates/twice.json: /object/name: the key "name" is given twice)"},
        {"bytes after a NUL", std::string("{\"objects\": []}\0{\"objects\": 7}", 29),
         "scenes/test.json: syntax error at line 1, column 16 (byte 16): a NUL byte"},
        {"a NUL inside a template path", Scene(Instance("templates/car.json\\u0000.txt")),
         R"(/objects/0/template: template path "templates/car.json\x00.txt" contains a control)"},
        {"a float past its range", Scene(node + R"("position": [1e300, 0, 0]})"),
         "/objects/0/position/0: value 1e+300 does not fit in float"},
        {"a number past any range", Scene(node + "\n" + R"("position": [0, 1e400, 0]})"),
         "scenes/test.json: number out of range at line 2, column 17 (byte 45): number overflow "
         "parsing '1e400'"},
        {"a newline inside a string", Scene("{\"name\": \"A\n\"}"),
         "scenes/test.json: syntax error at line 1, column 25 (byte 25): while parsing value - "
         "invalid string: control character U+000A (LF) must be escaped"},
        {"a newline ending a broken literal", Scene("tru\n"),
         "scenes/test.json: syntax error at line 1, column 17 (byte 17): while parsing value - "
         "invalid literal"},
        {"a byte that is not UTF-8", Scene(node + "\"\xff\": 1}"),
         R"(ill-formed UTF-8 byte; last read: '"\xff')"},
        {"a control character echoed",
         Scene(node + R"("components": [{"type": "Gear\u0001box"}]})"),
         R"(/objects/0/components/0/type: unknown component type "Gear\x01box")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectRefused(folder.Write("scenes/test.json", row.text), {row.fault});
    }
}

TEST_F(SceneLoaderHostileTest, NestingAndExpansionStopAtTheirLimits) {
    // A chain of 3000 templates, each instancing the next.
    for (int i = 0; i < 3000; ++i) {
        // The last link names 3000.json, which is not written; the limit must stop the chain long
        // before. The message covers templates 0 to 64, 65 names: three, then 58 left out, then
        // four.
        folder.Write("templates/chain/" + std::to_string(i) + ".json",
                     R"({"object": {"name": "C", "children": [)" +
                         Instance("templates/chain/" + std::to_string(i + 1) + ".json") + "]}}");
    }
    // The same through references: each template's probe refers to the next template.
    for (int i = 0; i < 100; ++i) {
        // A reference field holding a template path loads that template while its owner is still
        // loading, so loads nest here without any nesting of nodes.
        folder.Write("templates/refs/" + std::to_string(i) + ".json",
                     R"({"object": {"name": "R", "components": [{"type": "Probe", "fields":
                          {"_partner": "templates/refs/)" +
                         std::to_string(i + 1) + R"(.json"}}]}})");
    }
    // 25 templates, each instancing the one before twice: 2^25 nodes if nothing stopped them.
    folder.Write("templates/bomb/0.json", R"({"object": {"name": "B"}})");
    // Template i would hold 2^(i+1) - 1 nodes: 1, 3, 7, up to 33554431 for template 24. At 25
    // levels the chain stays under the limits on template and node depth, so the node count has to
    // stop it.
    for (int i = 1; i < 25; ++i) {
        const std::string inner = Instance("templates/bomb/" + std::to_string(i - 1) + ".json");
        folder.Write("templates/bomb/" + std::to_string(i) + ".json",
                     R"({"object": {"name": "B", "children": [)" + inner + ", " + inner + "]}}");
    }
    // 200 levels fit under 256 on their own. An instance at level 100 puts the deepest node at 99
    // + 200 = 299, too deep, while one at level 50 ends at 249.
    folder.Write("templates/deep.json", R"({"object": )" + NestedNode(200) + "}");

    // The node at level n sits 2n + 1 JSON levels deep, so 300 levels give 601, under the 1024
    // allowed, and the node limit answers. With 8000 levels the text itself is too deep, and that
    // is reported instead.
    const struct {
        const char* what;
        std::string objects;
        std::vector<std::string> faults;
    } rows[] = {
        {"nodes 300 levels deep",
         NestedNode(300),
         {"/children/0/children/0: nodes nest more than 256 levels deep"}},
        {"8000 levels of nodes in 200 KB",
         NestedNode(8000),
         {"/children/0/children/0: arrays and objects nest more than 1024 levels deep"}},
        {"a deep template read for an instance deep down",
         NestedNode(100, Instance("templates/deep.json")),
         {"templates/deep.json: /object/children/0/children/0/",
          "/children/0: nodes nest more than 256 levels deep (counting the template instances "
          "around them)"}},
        {"3000 templates instancing one another",
         Instance("templates/chain/0.json"),
         {"templates load inside one another more than 64 deep: templates/chain/0.json -> "
          "templates/chain/1.json -> templates/chain/2.json -> ... (58 more) -> "
          "templates/chain/61.json -> templates/chain/62.json -> templates/chain/63.json -> "
          "templates/chain/64.json"}},
        {"100 templates referring to one another",
         Instance("templates/refs/0.json"),
         {"templates load inside one another more than 64 deep"}},
        {"25 templates doubling one another",
         Instance("templates/bomb/24.json"),
         {"more than 1048576 nodes in one load"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectRefused(folder.Write("scenes/test.json", Scene(row.objects)), row.faults);
    }

    // Read on its own first, the template is fine; only its copy deep down is too deep.
    std::string error;
    // The table has already made this template fail once, under a deep instance. That failure must
    // not be remembered, or this Get would return null.
    ASSERT_NE(library.Get("templates/deep.json", error), nullptr) << error;
    // Now that the template is loaded, the same scene is faulted at the instance that copies it,
    // not at a place in the template file.
    ExpectRefused(
        folder.Write("scenes/test.json", Scene(NestedNode(100, Instance("templates/deep.json")))),
        {R"(/children/0/template: the nodes of a copy of "templates/deep.json" here )"
         "would nest more than 256 levels deep"});
    // Kept last because it puts nodes in the scene, after which ExpectRefused would fail.
    ASSERT_TRUE(loader
                    .LoadScene(folder.Write("scenes/test.json",
                                            Scene(NestedNode(50, Instance("templates/deep.json")))),
                               scene)
                    .ok);
}

TEST_F(SceneLoaderHostileTest, OnlyRegularFilesOfBoundedSizeAreRead) {
    std::filesystem::create_directories(folder.root / "scenes");
    const std::filesystem::path fifo = folder.root / "scenes" / "fifo.json";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = folder.Write("scenes/huge.json", "");
    // One byte over is the smallest size to refuse. Scenes and templates have separate limits, 64
    // MB and 16 MB, so both are tried.
    std::filesystem::resize_file(huge, engine::DataLimits::MAX_SCENE_FILE_BYTES + 1);
    std::filesystem::resize_file(folder.Write("templates/huge.json", ""),
                                 engine::DataLimits::MAX_FILE_BYTES + 1);
    // /dev/zero has no end to read up to. /proc/self/mem passes as a regular file and opens, but
    // reading at address 0 fails, which brings out the error of the read itself.
    const struct {
        std::filesystem::path scene;
        std::string fault;
    } paths[] = {
        {folder.root / "scenes", "scenes: is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is not a regular file (a device, a FIFO or a socket)"},
        {fifo, "fifo.json: is not a regular file"},
        {"/proc/self/mem", "/proc/self/mem: cannot read the file: "},
        {huge, "huge.json: is larger than 64 MB, the most such a file may have"},
        {folder.Write("scenes/a.json", Scene(Instance("templates"))),
         "/objects/0/template: templates: is a folder, not a file"},
        {folder.Write("scenes/b.json", Scene(Instance("templates/huge.json"))),
         "templates/huge.json: is larger than 16 MB"},
    };
    for (const auto& row : paths) {
        SCOPED_TRACE(row.scene);
        ExpectRefused(row.scene, {row.fault});
    }
}

TEST_F(SceneLoaderHostileTest, ExceptionsOnTheWayBecomeMessages) {
    // Files of 2 MB, read while no allocation may pass 1 MB.
    const std::string padding(2 << 20, ' ');
    folder.Write("templates/big.json", R"({"object": {"name": "Big"}})" + padding);
    const std::string thrower = R"({"name": "T", "components": [{"type": "Thrower", "fields":
                                   {"_message": "disk on fire\u0001"}}]})";
    const struct {
        const char* what;
        std::string text;
        std::string fault;
    } rows[] = {
        {"a scene too large for the memory there is", Scene("") + padding,
         "scenes/test.json: not enough memory to load the file"},
        {"a template too large for the memory there is", Scene(Instance("templates/big.json")),
         "/objects/0/template: templates/big.json: not enough memory to load the file"},
        {"a component that throws", Scene(thrower),
         "scenes/test.json: cannot be loaded: disk on fire\\x01"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::filesystem::path file = folder.Write("scenes/test.json", row.text);
        // Set after the file is written and lifted before the checks, which allocate too, so the
        // limit covers the load alone. ExpectRefused loads and checks in one go and would not
        // allow that.
        fixtures::LimitAllocationSize(1 << 20);
        const engine::LoadResult result = loader.LoadScene(file, scene);
        fixtures::LimitAllocationSize(0);
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.error, HasSubstr(row.fault));
        EXPECT_EQ(scene.RootCount(), 0u);
    }
    // The template that failed is not taken for one still loading.
    ASSERT_TRUE(
        loader
            .LoadScene(folder.Write("scenes/test.json", Scene(Instance("templates/big.json"))),
                       scene)
            .ok);
}

// Many references into a list of many nodes (the roots of a scene, the children of a template's
// root): reaching the last node must cost no more than reaching the first, or a large file would
// take quadratic time to load.
TEST_F(SceneLoaderHostileTest, ReferencesToTheLastOfManyNodesCostNoMoreThanToTheFirst) {
    // 50000 references in all. Found by walking the list, the first node would cost about 50000
    // steps and the last about 500 million.
    constexpr int NODES = 10000;
    constexpr int REFERENCES_PER_NODE = 5;
    const auto nodes = [](const std::string& prefix, const std::string& target) {
        std::string list;
        for (int i = 0; i < NODES; ++i) {
            list += R"({"name": "R)" + std::to_string(i) + R"(", "components": [)";
            for (int k = 0; k < REFERENCES_PER_NODE; ++k) {
                list += R"({"type": "Probe", "fields": {"_partner": ")" + prefix + target + "\"}},";
            }
            // The last component left a comma behind, which the closing bracket replaces; this
            // needs at least one reference per node.
            list.back() = ']';
            list += "},";
        }
        list.pop_back();
        return list;
    };
    const auto timeLoad = [&](const std::string& target, bool inTemplate) {
        const auto started = std::chrono::steady_clock::now();
        if (inTemplate) {
            folder.Write("templates/wide.json",
                         R"({"object": {"name": "W", "children": [)" + nodes("", target) + "]}}");
            // A library keeps one prototype per file, so a shared one would answer the second call
            // with the tree built for the first target.
            engine::TemplateLibrary fresh(folder.root, registry);
            std::string error;
            EXPECT_NE(fresh.Get("templates/wide.json", error), nullptr) << error;
        } else {
            const auto file = folder.Write("scenes/test.json", Scene(nodes("", target)));
            const engine::LoadResult result = loader.LoadScene(file, scene);
            EXPECT_TRUE(result.ok) << result.error;
            // Shows that the references were resolved, so a load cannot pass as fast by skipping
            // them.
            EXPECT_EQ(scene.Root(7).GetComponent<data_test::Probe>()->_partner.Get(),
                      scene.FindNode(target)->GetComponent<data_test::Probe>());
            scene.DestroyAll();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    const std::string last = "R" + std::to_string(NODES - 1);
    for (const bool inTemplate : {false, true}) {
        SCOPED_TRACE(inTemplate ? "children of a template's root" : "roots of a scene");
        const double toFirst = timeLoad("R0", inTemplate);
        const double toLast = timeLoad(last, inTemplate);
        // The factor and the constant absorb timing noise: 0.2 s to the first node allows 0.65 s
        // to the last.
        EXPECT_LT(toLast, 3.0 * toFirst + 0.05)
            << toFirst << " s to the first, " << toLast << " s to the last";
    }
}

}  // namespace
