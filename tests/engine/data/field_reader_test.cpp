// FieldReader's checks on single values, and FieldWriter and FieldReader agreeing with each
// other on every field kind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/component_registry.h"
#include "engine/data/field_reader.h"
#include "engine/data/field_writer.h"
#include "engine/data/template_library.h"
#include "engine/math/rotation.h"
#include "tests/engine/data/data_test_components.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using data_test::Everything;
using data_test::Probe;
using engine::SceneNode;
using nlohmann::json;
using ::testing::HasSubstr;

// Fields of differing width and kind, so each row can aim at one check. A row names just the keys
// it tests; the others keep their initializers, since a key that is absent is no fault.
struct Sample {
    int8_t small = 0;
    uint8_t byte = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    int whole = 0;
    float single = 0.0f;
    double twice = 0.0;
    bool flag = false;
    // `Gear` has no `EnumNames`, so it travels as a number and must fit its int8_t base. `Paint`
    // has names, so it is written by name, though a number is also a legal kind of input for it.
    data_test::Gear gear = data_test::Gear::Neutral;
    data_test::Paint paint = data_test::Paint::Red;
    engine::Vec3 vec{0.0f};
    // Held as a quaternion but authored as three Euler angles, which is why a row giving four
    // numbers is refused.
    engine::Quat q = engine::QUAT_IDENTITY;
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
    // be read in place like those of other vectors.
    std::vector<bool> switches;
    std::string text;

    // One visitor serves both directions: the reader fills the members through these references
    // and the writer copies them out. The string is the JSON key and also the segment that appears
    // in a fault's path.
    template <class V>
    void VisitFields(V& v) {
        v("small", small);
        v("byte", byte);
        v("big", big);
        v("huge", huge);
        v("whole", whole);
        v("single", single);
        v("twice", twice);
        v("flag", flag);
        v("gear", gear);
        v("paint", paint);
        v("vec", vec);
        v("q", q);
        v("switches", switches);
        v("text", text);
    }
};

// Accepted rows go through reader and writer; refused rows must name the exact path and reason.
TEST(FieldReaderTest, ValuesAreCheckedAgainstTheFieldType) {
    // Rows sit on both sides of a limit. 127 fits int8 and 128 does not; 9223372036854775808 is
    // 2^63, one more than int64 holds, though uint64 takes it. 1e39 is fine for a double but above
    // the largest float, about 3.4e38. Gear 200 overflows int8, and paint 3 is one past the last
    // index of three names. In paths, "/" inside a key becomes "~1" and "~" becomes "~0", so
    // "a/b~" reads "/a~1b~0".
    const struct {
        const char* input;
        // Null: the value is accepted and writing it back gives the input again.
        const char* fault;
    } rows[] = {
        {R"({"small": -128, "byte": 255, "big": -9223372036854775808})", nullptr},
        {R"({"small": 127, "huge": 18446744073709551615})", nullptr},
        {R"({"small": 128})", "/small: value 128 does not fit in int8"},
        {R"({"small": -129})", "/small: value -129 does not fit in int8"},
        {R"({"byte": -1})", "/byte: value -1 does not fit in uint8"},
        {R"({"big": 9223372036854775808})",
         "/big: value 9223372036854775808 does not fit in int64"},
        {R"({"whole": 2.5})", "/whole: expected an integer, found 2.5"},
        {R"({"whole": "3"})", "/whole: expected an integer, found a string"},
        {R"({"single": 3, "twice": 1e39})", nullptr},
        {R"({"single": 1e39})", "/single: value 1e+39 does not fit in float"},
        {R"({"flag": 1})", "/flag: expected true or false, found a number"},
        {R"({"gear": -1})", nullptr},
        {R"({"gear": "Drive"})", "/gear: expected a number, found a string"},
        {R"({"gear": 200})", "/gear: value 200 does not fit in this enum"},
        {R"({"paint": "Green"})", nullptr},
        {R"({"paint": 3})", "/paint: value 3 does not fit in this enum"},
        {R"({"paint": null})", "/paint: expected a name or a number, found null"},
        {R"({"vec": [1, 2]})", "/vec: expected an array of 3 numbers, found one of 2"},
        {R"({"vec": {"x": 1}})", "/vec: expected an array of 3 numbers, found an object"},
        {R"({"q": [0, 0, 0, 1]})", "/q: expected an array of 3 numbers, found one of 4"},
        {R"({"switches": [true, false, true]})", nullptr},
        {R"({"switches": [true, 0]})", "/switches/1: expected true or false, found a number"},
        {R"({"text": 5})", "/text: expected a string, found a number"},
        {R"({"a/b~": 1})", R"(/a~1b~0: unknown field "a/b~")"},
        {R"([1])", "expected an object, found an array"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const json input = json::parse(row.input);
        Sample sample;
        // The name is just the label that opens each error; no such file is opened. `Sample` holds
        // no references, so no resolver is needed.
        engine::FieldReader reader("sample.json", nullptr);
        // The empty path stands for the document itself, so a fault in the top value, as for
        // `[1]`, is reported without any path.
        const bool ok = reader.Read(input, "", sample);
        if (row.fault == nullptr) {
            EXPECT_TRUE(ok) << reader.Error();
            const json written = engine::FieldWriter().Write(sample);
            // Only the row's own keys are compared, so whatever the writer emits for untouched
            // fields does not matter. JSON numbers compare by value across integer and float, so 3
            // matches a float written back as 3.0.
            for (auto it = input.begin(); it != input.end(); ++it) {
                EXPECT_EQ(written[it.key()], it.value()) << it.key();
            }
        } else {
            EXPECT_FALSE(ok);
            // Joining the file name to the fault pins the path to the start of the message; text
            // after the fault is left open.
            EXPECT_THAT(reader.Error(), HasSubstr(std::string("sample.json: ") + row.fault));
        }
    }
}

// JSON text cannot hold them, but values made in code can: floats and doubles refuse them too.
TEST(FieldReaderTest, NumbersThatAreNotFiniteAreRefused) {
    // NaN compares false with every bound, so a plain range comparison could let it through; it
    // needs a check of its own.
    for (const double number : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (const char* key : {"single", "twice"}) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(number));
            Sample sample;
            engine::FieldReader reader("sample.json", nullptr);
            // A braced list holding one pair that starts with a string becomes an object, here
            // {"single": number}, not an array.
            EXPECT_FALSE(reader.Read(json{{key, number}}, "", sample));
            EXPECT_THAT(reader.Error(), HasSubstr(std::string("sample.json: /") + key +
                                                  ": expected a finite number"));
        }
    }
}

// Keys whose absence means something of its own: each stays empty unless its key is there.
struct Maybe {
    std::optional<float> length;
    // Keeps a missing key apart from an empty list: "steps": [] gives an optional that holds a
    // vector with no elements.
    std::optional<std::vector<int8_t>> steps;
    std::optional<data_test::Paint> paint;
    // A whole struct can be optional too; faults inside it carry both keys, as in "/stop/wiat".
    std::optional<data_test::Waypoint> stop;

    template <class V>
    void VisitFields(V& v) {
        v("length", length);
        v("steps", steps);
        v("paint", paint);
        v("stop", stop);
    }
};

TEST(FieldReaderTest, OptionalFieldsHoldWhatTheirKeyGivesAndNothingWithoutIt) {
    // An explicit null is not the same as leaving the key out: it is refused for "length". The
    // "stop" row spells out every visited field of `Waypoint`, the null marker included, because
    // the written result is compared as a whole. "wiat" is misspelt on purpose.
    const struct {
        const char* input;
        const char* fault;  // null: read, and written back as the input
    } rows[] = {
        {R"({})", nullptr},
        {R"({"length": 0, "steps": [], "paint": "Blue"})", nullptr},
        {R"({"steps": [1, -2], "stop": {"point": [1, 2, 3], "wait": 2, "marker": null}})", nullptr},
        {R"({"length": null})", "/length: expected a number, found null"},
        {R"({"length": 1e39})", "/length: value 1e+39 does not fit in float"},
        {R"({"steps": [1, 300]})", "/steps/1: value 300 does not fit in int8"},
        {R"({"paint": "Pink"})", "/paint: unknown value \"Pink\""},
        {R"({"stop": {"wiat": 1}})", "/stop/wiat: unknown field \"wiat\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        const json input = json::parse(row.input);
        Maybe maybe;
        engine::FieldReader reader("maybe.json", nullptr);
        const bool ok = reader.Read(input, "", maybe);
        if (row.fault == nullptr) {
            EXPECT_TRUE(ok) << reader.Error();
            // Presence has to follow the key and not the value: "length": 0 must still give an
            // optional that holds something.
            EXPECT_EQ(maybe.length.has_value(), input.contains("length"));
            EXPECT_EQ(maybe.stop.has_value(), input.contains("stop"));
            // Unlike the table for `Sample`, this compares entire documents, so an empty optional
            // must write no key at all: {} has to come back as {}.
            EXPECT_EQ(engine::FieldWriter().Write(maybe), input);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_THAT(reader.Error(), HasSubstr(std::string("maybe.json: ") + row.fault));
        }
    }
    // A read that fails leaves the optional as it was.
    Maybe kept;
    kept.length = 4.0f;
    engine::FieldReader reader("maybe.json", nullptr);
    // A reader that put a fresh value into the optional before checking the input would lose the 4
    // here.
    EXPECT_FALSE(reader.Read(json::parse(R"({"length": "long"})"), "", kept));
    EXPECT_EQ(kept.length, 4.0f);
}

// The word in the message can be changed for files whose entries are not component fields.
TEST(FieldReaderTest, UnknownKeysAreNamedWithTheFilesOwnWord) {
    for (const char* word : {"field", "key"}) {
        engine::FieldReader reader("maybe.json", nullptr);
        // "field" is the word used when none is set, so that pass leaves the reader alone and
        // checks the default.
        if (std::string_view(word) != "field") {
            reader.SetKeyWord(word);
        }
        Maybe maybe;
        // The misspelt key sits one level down, which shows that the chosen word also reaches
        // nested structs.
        EXPECT_FALSE(reader.Read(json::parse(R"({"stop": {"mraker": null}})"), "", maybe));
        EXPECT_EQ(reader.Error(),
                  std::string("maybe.json: /stop/mraker: unknown ") + word + " \"mraker\"");
    }
}

// Names nodes the way a scene file does, to read back what FieldWriter wrote.
class SceneResolver final : public engine::ReferenceResolver {
public:
    // Both arguments are kept by reference, so the scene and the library must outlive the
    // resolver.
    SceneResolver(const engine::Scene& scene, engine::TemplateLibrary& library)
        : _scene(scene), _library(library) {}

    // Template references go to the library, which can explain a failure through `error`; anything
    // else is looked up as a node path in the scene.
    SceneNode* ResolveReference(std::string_view reference, std::string& error) override {
        if (engine::IsTemplateReference(reference)) {
            // The library hands out const prototypes while the interface returns a mutable node.
            // The cast only bridges the types; the prototype is shared and is not to be changed
            // through it.
            return const_cast<SceneNode*>(_library.Get(reference, error));
        }
        return _scene.FindNode(reference);
    }

private:
    const engine::Scene& _scene;
    engine::TemplateLibrary& _library;
};

class FieldRoundTripTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    // The library member is built before this body runs, so the types and the template file become
    // available to it only afterwards, in time for the first `Get` in a test. The two probes refer
    // to each other: the root by the path "Wheels/Front", the wheel by "", meaning the root.
    FieldRoundTripTest() {
        registry.Register<Probe>();
        registry.Register<Everything>();
        folder.Write("templates/car.json", R"({"object": {"name": "Car",
          "components": [{"type": "Probe", "fields": {"_partner": "Wheels/Front"}}],
          "children": [{"name": "Wheels", "children": [{"name": "Front",
            "components": [{"type": "Probe", "fields": {"_partner": ""}}]}]}]}})");
    }

    // `library` is initialized from `folder` and `registry`, so both must stay declared before it.
    data_test::AssetsFolder folder;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{folder.root, registry};
};

// Gives the fields values that differ from their defaults, writes them, reads them into a second
// component and writes that one again.
TEST_F(FieldRoundTripTest, WrittenFieldsReadBackIntoAnEqualComponent) {
    SceneNode& yard = scene.CreateNode("Yard");
    SceneNode& gate = scene.CreateNode("Gate", &yard);
    Probe& probe = yard.AddComponent<Probe>();
    Everything& source = scene.CreateNode("Source").AddComponent<Everything>();
    source._flag = true;
    source._small = -7;
    source._medium = 40000;
    source._big = -(int64_t{1} << 60);
    // 2^64 - 1 has no exact double; passing through one would round it to 2^64, so it must travel
    // as an integer.
    source._huge = ~uint64_t{0};
    source._speed = 0.1f;
    source._precise = 1.0 / 3.0;
    source._paint = data_test::Paint::Green;
    source._gear = data_test::Gear::Drive;
    source._size = {0.25f, 8.0f};
    source._offset = {-1.5f, 0.0f, 1e-3f};
    source._color = {0.2f, 0.4f, 0.6f, 0.8f};
    source._turn = engine::QuatFromEuler({30.0f, 45.0f, 60.0f});
    source._counts = {4, -5};
    source._names = {"x", ""};
    // The last member, `waitMilliseconds`, is not visited and so is never written; reading
    // computes it afresh from `wait`.
    source._home = {{1, 2, 3}, 4.0f, gate, 0.0f};
    source._route = {{{0, 0, 1}, 0.0f, yard, 0.0f}, {{0, 0, 2}, 1.0f, nullptr, 0.0f}};
    source._target = gate;
    source._probe = probe;
    std::string error;
    source._prefab = const_cast<SceneNode*>(library.Get("templates/car.json", error));
    ASSERT_TRUE(source._prefab) << error;
    source._untouched = 99;
    // `OnBeforeSerialize` copies this into `_label`. The copy's own `_runtimeLabel` stays empty,
    // so its second write keeps the label it read and still matches.
    source._runtimeLabel = "from runtime";

    // With no template root given, nodes are named by their path in the scene; the library lets
    // the writer name a prototype by its file.
    engine::FieldWriter writer(nullptr, &library);
    json written = writer.WriteComponent(source);
    EXPECT_EQ(written["_label"], "from runtime") << "OnBeforeSerialize runs before writing";
    EXPECT_EQ(written["_paint"], "Green");
    EXPECT_EQ(written["_gear"], 1);
    EXPECT_EQ(written["_target"], "Yard/Gate");
    // A component reference is written as the path of the node that carries it; the field's type
    // tells the reader which component to fetch there.
    EXPECT_EQ(written["_probe"], "Yard");
    EXPECT_EQ(written["_prefab"], "templates/car.json");
    EXPECT_TRUE(written["_route"][1]["marker"].is_null());

    Everything& copy = scene.CreateNode("Copy").AddComponent<Everything>();
    SceneResolver resolver(scene, library);
    engine::FieldReader reader("written", &resolver);
    ASSERT_TRUE(reader.ReadComponent(copy, written, "")) << reader.Error();
    // Addresses are compared, so the references must lead to the very same objects and not to
    // similar ones.
    EXPECT_EQ(copy._target.Get(), &gate);
    EXPECT_EQ(copy._probe.Get(), &probe);
    EXPECT_EQ(copy._route[0].marker.Get(), &yard);
    EXPECT_EQ(copy._huge, source._huge);
    EXPECT_EQ(copy._speed, source._speed) << "floats survive the trip through double exactly";
    // Compared by angle, as the trip through Euler angles can shift the last bits.
    EXPECT_LT(engine::AngleBetween(copy._turn, source._turn), 0.01f);

    // Everything else: the copy writes exactly what the source wrote. Euler angles computed from
    // a rotation and back need not match to the last bit, so the rotation was checked above.
    json rewritten = writer.WriteComponent(copy);
    written.erase("_turn");
    rewritten.erase("_turn");
    EXPECT_EQ(rewritten, written);
}

TEST_F(FieldRoundTripTest, WriterNamesReferencesTheWayFilesDo) {
    std::string error;
    const SceneNode* car = library.Get("templates/car.json", error);
    ASSERT_NE(car, nullptr) << error;
    Probe& carProbe = *car->GetComponent<Probe>();
    Probe& wheelProbe = *car->Find("Wheels/Front")->GetComponent<Probe>();
    EXPECT_EQ(wheelProbe._partner.Get(), &carProbe) << "\"\" names a template's root";

    // Given the template's root, the writer names nodes relative to it: the wheel is
    // "Wheels/Front" and the root ".". The file said "" for the root, so both spellings are read
    // but "." is what gets written.
    engine::FieldWriter inTemplate(car, &library);
    EXPECT_EQ(inTemplate.WriteComponent(carProbe)["_partner"], "Wheels/Front");
    EXPECT_EQ(inTemplate.WriteComponent(wheelProbe)["_partner"], ".");

    Probe& holder = scene.CreateNode("Holder").AddComponent<Probe>();
    // The holder lives in the scene, outside the template, so the same root is now named by its
    // file.
    holder._partner = &carProbe;
    engine::FieldWriter inScene(nullptr, &library);
    EXPECT_EQ(inScene.WriteComponent(holder)["_partner"], "templates/car.json");
    SceneNode& doomed = scene.CreateNode("Doomed");
    holder._partner = &doomed.AddComponent<Probe>();
    EXPECT_EQ(inScene.WriteComponent(holder)["_partner"], "Doomed");
    // The node is gone at once, so `doomed` must not be used below. The reference held by `holder`
    // then counts as empty and is written as null, not as the old name.
    scene.DestroyImmediate(doomed);
    EXPECT_TRUE(inScene.WriteComponent(holder)["_partner"].is_null());
}

}  // namespace
