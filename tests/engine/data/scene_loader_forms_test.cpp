// What authored files say beyond plain fields: template instances with overrides and added
// children, short forms, presets and name checks, with the faults each can have.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "tests/engine/data/data_test_components.h"
#include "tests/fixtures/scene_fixture.h"

namespace {

using data_test::Everything;
using data_test::Probe;
using engine::SceneNode;
using ::testing::HasSubstr;

// A cart whose root and front wheel refer to each other.
constexpr std::string_view CART_TEMPLATE = R"({"object": {
  "name": "Cart",
  "components": [{"type": "Probe", "fields": {"_id": "cart", "_partner": "Wheels/Front"}}],
  "children": [{"name": "Wheels", "children": [
    {"name": "Front", "position": [0, 0, 1.5],
     "components": [{"type": "Probe", "fields": {"_id": "wheel", "_partner": "."}},
                    {"type": "Everything", "fields": {"_label": "rubber"}}]}]}]}})";

// Sets up the rules and the cart template that the success and fault tests share. Each test writes
// a small scene file and loads it into the fixture's scene.
class SceneLoaderFormsTest : public ::testing::Test, public fixtures::SceneFixture {
protected:
    SceneLoaderFormsTest() {
        registry.Register<Probe>();
        registry.Register<Everything>();
        engine::AuthoringRules& rules = registry.Rules();
        // Maps each key of "tagged" to the component that owns it: "_id" goes to Probe, "_label"
        // and "_speed" to Everything.
        rules.AddShortForm({"tagged", {{"Probe", {"_id"}}, {"Everything", {"_label", "_speed"}}}});
        // "look" is a key written among the fields of Everything. "fast" sets both speed and label
        // while "slow" sets the speed alone, which lets the tests see what a preset leaves
        // untouched.
        rules.AddPresets(
            {"Everything",
             "look",
             {{"fast", {{"_speed", 9}, {"_label", "quick"}}}, {"slow", {{"_speed", 1}}}}});
        // The message is filled in even for accepted names, so only the returned bool decides:
        // "rubber" passes although `fault` holds text.
        rules.AddNameCheck("Everything", "_label", [](std::string_view name, std::string& fault) {
            fault = "unknown label \"" + std::string(name) + "\"";
            return name != "bogus";
        });
        folder.Write("templates/cart.json", CART_TEMPLATE);
    }

    // Wraps the given nodes into a scene's "objects" array, so paths in faults start at
    // "/objects/0". The loader takes a path, so the text goes to disk first; a second call in one
    // test would overwrite the file.
    engine::LoadResult Load(std::string_view objects) {
        const std::string text = std::string(R"({"objects": [)") + std::string(objects) + "]}";
        return loader.LoadScene(folder.Write("scenes/test.json", text), scene);
    }

    SceneNode& Root(size_t index = 0) { return scene.Root(index); }

    // The order matters: `library` needs `folder` and `registry`, and `loader` needs `registry`
    // and `library`.
    data_test::AssetsFolder folder;
    engine::ComponentRegistry registry;
    engine::TemplateLibrary library{folder.root, registry};
    engine::SceneLoader loader{registry, library};
};

// Overrides are keyed by node path inside the instance, with "" for its root. Below that, a key is
// either a component type or a node key such as "position".
TEST_F(SceneLoaderFormsTest, OverridesChangeFieldsAndPlacementInsideTheInstanceOnly) {
    const engine::LoadResult result = Load(R"({"template": "templates/cart.json", "name": "Red",
        "overrides": {
          "Wheels/Front": {"Everything": {"_speed": 4}, "position": [0, 0, 2], "active": false},
          "": {"Probe": {"_id": "red cart"}}}})");
    ASSERT_TRUE(result.ok) << result.error;
    SceneNode& cart = Root();
    SceneNode* front = cart.Find("Wheels/Front");
    ASSERT_NE(front, nullptr);
    const Everything* wheel = front->GetComponent<Everything>();
    EXPECT_EQ(wheel->_speed, 4.0f);
    EXPECT_EQ(wheel->_label, "rubber") << "fields not overridden keep the template's values";
    EXPECT_EQ(front->LocalPosition().z, 2.0f);
    EXPECT_FALSE(front->ActiveSelf());
    EXPECT_EQ(cart.GetComponent<Probe>()->_id, "red cart");
    // The template's root probe refers to its front wheel. A copy that kept the reference as it
    // was would point at the prototype's wheel, so it must be moved over to the instance's own.
    EXPECT_EQ(cart.GetComponent<Probe>()->_partner.Get(), front->GetComponent<Probe>())
        << "references inside the copy still point into the copy";

    std::string error;
    // Fetches the prototype after the load to show that the overrides went into the copy alone.
    // The template gives no "_speed", so the prototype still has the default of 1.
    const SceneNode* prototype = library.Get("templates/cart.json", error);
    ASSERT_NE(prototype, nullptr) << error;
    EXPECT_EQ(prototype->Find("Wheels/Front")->GetComponent<Everything>()->_speed, 1.0f);
    EXPECT_EQ(prototype->GetComponent<Probe>()->_id, "cart");
}

// "children" beside "template" adds under the instance's root; the same key inside an override
// adds under the node it names.
TEST_F(SceneLoaderFormsTest, InstancesAddChildrenAtTheRootAndAtANodeInside) {
    const engine::LoadResult result = Load(R"({"template": "templates/cart.json",
        "children": [{"name": "Flag"}],
        "overrides": {"Wheels": {"children": [
          {"template": "templates/cart.json", "name": "Trailer"}]}}})");
    ASSERT_TRUE(result.ok) << result.error;
    SceneNode& cart = Root();
    EXPECT_NE(cart.Find("Flag"), nullptr);
    // The trailer is itself an instance of the cart, placed inside another instance, so
    // "Wheels/Front" occurs again below it.
    SceneNode* trailerWheel = cart.Find("Wheels/Trailer/Wheels/Front");
    ASSERT_NE(trailerWheel, nullptr);
    // With two carts nested, the trailer's probe must find the trailer's wheel and not the one of
    // the outer cart.
    EXPECT_EQ(cart.Find("Wheels/Trailer")->GetComponent<Probe>()->_partner.Get(),
              trailerWheel->GetComponent<Probe>());
}

// The file lists "components" before "tagged", yet the short form's components still come first,
// whatever the order of the keys.
TEST_F(SceneLoaderFormsTest, ShortFormsMakeTheirComponentsFirstAndPresetsFillFields) {
    const engine::LoadResult result = Load(R"({"name": "Sign",
        "components": [{"type": "Everything", "fields": {"look": "fast", "_label": "mine"}}],
        "tagged": {"_id": "sign", "_speed": 3}})");
    ASSERT_TRUE(result.ok) << result.error;
    SceneNode& sign = Root();
    // Two components come from "tagged" and one from "components". A node may carry two of the
    // same type, so they are reached by index here.
    ASSERT_EQ(sign.ComponentCount(), 3u);
    EXPECT_EQ(sign.ComponentAt(0).Type()->name, "Probe");
    EXPECT_EQ(static_cast<Probe&>(sign.ComponentAt(0))._id, "sign");
    const auto& shortForm = static_cast<Everything&>(sign.ComponentAt(1));
    EXPECT_EQ(shortForm._speed, 3.0f);
    // "tagged" gave no "_label", so the field keeps its default; the short form does not borrow
    // from the other Everything.
    EXPECT_EQ(shortForm._label, "default");
    const auto& preset = static_cast<Everything&>(sign.ComponentAt(2));
    EXPECT_EQ(preset._speed, 9.0f);
    // "fast" alone would have set "quick".
    EXPECT_EQ(preset._label, "mine") << "a field given beside the preset wins";
}

// In an override a short form adds no components: its keys land on the Probe and the Everything
// that the wheel already has.
TEST_F(SceneLoaderFormsTest, ShortFormsAndPresetsWorkInOverrides) {
    const engine::LoadResult result = Load(R"({"template": "templates/cart.json",
        "overrides": {"Wheels/Front": {"tagged": {"_id": "spare"}, "Everything": {"look": "slow"}}}})");
    ASSERT_TRUE(result.ok) << result.error;
    SceneNode* front = Root().Find("Wheels/Front");
    EXPECT_EQ(front->GetComponent<Probe>()->_id, "spare");
    EXPECT_EQ(front->GetComponent<Everything>()->_speed, 1.0f);
    // "slow" sets no label, so the template's value shows through.
    EXPECT_EQ(front->GetComponent<Everything>()->_label, "rubber");
}

// `path` is the full JSON path from the top of the scene file and `fault` a part of the message
// that follows it. `label` becomes the test's name, so it may hold only letters, digits and
// underscores.
struct FormFault {
    const char* label;
    const char* objects;
    const char* path;
    const char* fault;
};

// Takes `WithParamInterface` because the fixture already derives from `::testing::Test`;
// `TestWithParam` would bring in that base a second time.
class SceneLoaderFormFaultTest : public SceneLoaderFormsTest,
                                 public ::testing::WithParamInterface<FormFault> {};

TEST_P(SceneLoaderFormFaultTest, NamesTheFileThePathAndTheFault) {
    const FormFault& c = GetParam();
    const engine::LoadResult result = Load(c.objects);
    ASSERT_FALSE(result.ok);
    // The ": " after the path makes it match in full, so a fault reported on a deeper key than the
    // expected one fails the test.
    EXPECT_THAT(result.error, HasSubstr("scenes/test.json: " + std::string(c.path) + ": "));
    EXPECT_THAT(result.error, HasSubstr(c.fault));
    // Checked after every fault, including those found deep inside an instance, where nodes might
    // already have been built.
    EXPECT_EQ(scene.RootCount(), 0u) << "a faulty file adds nothing";
}

// In the paths, "Wheels/Back" becomes "Wheels~1Back", because a plain slash would separate
// segments. An override of the root has the empty key, hence the double slash in
// "overrides//Motor". The name check is tried on a plain field, in a short form and in an
// override, as each reaches the field by its own way of writing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderFormFaultTest,
    ::testing::Values(
        FormFault{"UnknownOverrideNode",
                  R"({"template": "templates/cart.json", "overrides": {"Wheels/Back": {}}})",
                  "/objects/0/overrides/Wheels~1Back",
                  "template \"templates/cart.json\" has no node \"Wheels/Back\""},
        FormFault{"UnknownOverrideComponent",
                  R"({"template": "templates/cart.json", "overrides": {"": {"Motor": {}}}})",
                  "/objects/0/overrides//Motor", "unknown component type or key \"Motor\""},
        FormFault{"ComponentNotOnTheNode",
                  R"({"template": "templates/cart.json", "overrides": {"Wheels": {"Probe": {}}}})",
                  "/objects/0/overrides/Wheels/Probe", "node \"Wheels\" has no Probe"},
        FormFault{"UnknownOverrideField",
                  R"({"template": "templates/cart.json",
                      "overrides": {"": {"Probe": {"_colour": 1}}}})",
                  "/objects/0/overrides//Probe/_colour", "unknown field \"_colour\""},
        FormFault{"BadOverrideValue",
                  R"({"template": "templates/cart.json",
                      "overrides": {"Wheels/Front": {"Everything": {"_speed": "fast"}}}})",
                  "/objects/0/overrides/Wheels~1Front/Everything/_speed", "expected a number"},
        FormFault{"OverridesNotAnObject", R"({"template": "templates/cart.json", "overrides": []})",
                  "/objects/0/overrides", "expected an object"},
        FormFault{"UnknownShortFormKey", R"({"name": "A", "tagged": {"_id": "a", "_size": 1}})",
                  "/objects/0/tagged/_size",
                  "unknown key \"_size\" in \"tagged\" (known: _id, _label, _speed)"},
        FormFault{"UnknownNodeKeyListsShortForms", R"({"name": "A", "taged": {}})",
                  "/objects/0/taged", "known: name, active"},
        FormFault{
            "UnknownPreset",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"look": "odd"}}]})",
            "/objects/0/components/0/fields/look",
            "unknown look \"odd\" (expected one of fast, slow)"},
        FormFault{
            "NameCheckedField",
            R"({"name": "A", "components": [{"type": "Everything", "fields": {"_label": "bogus"}}]})",
            "/objects/0/components/0/fields/_label", "unknown label \"bogus\""},
        FormFault{"NameCheckedInAShortForm", R"({"name": "A", "tagged": {"_label": "bogus"}})",
                  "/objects/0/tagged/_label", "unknown label \"bogus\""},
        FormFault{"NameCheckedInAnOverride",
                  R"({"template": "templates/cart.json",
                      "overrides": {"Wheels/Front": {"Everything": {"_label": "bogus"}}}})",
                  "/objects/0/overrides/Wheels~1Front/Everything/_label",
                  "unknown label \"bogus\""}),
    [](const ::testing::TestParamInfo<FormFault>& info) { return info.param.label; });

}  // namespace
