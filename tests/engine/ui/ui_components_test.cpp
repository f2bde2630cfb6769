// An authored user interface: every registered type loads from a scene file with its fields, and
// the loaded screen lays out and answers to touches.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text_animation.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasRenderMode;
using engine::RectTransform;
using engine::SceneNode;
using engine::TextLabel;
using engine::UiAlignment;
using fixtures::ExpectRect;

// Takes a screen from JSON text to a click. The text is written to a temporary folder and loaded
// through a registry that holds the interface types; the test then checks field values, steps one
// frame for layout and presses the button. Types and fields are matched by the names in this text,
// so renaming one in the engine means changing it here too. The canvas names its camera before
// that node appears in the list, which makes the load resolve a forward reference.
constexpr const char* SCENE = R"({"name": "Shop", "objects": [
  {"name": "Hud", "components": [
     {"type": "RectTransform"},
     {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "camera": "Camera",
                                   "planeDistance": 5, "sortingOrder": 3}},
     {"type": "CanvasScaler", "fields": {"referenceResolution": [540, 960],
                                         "matchWidthOrHeight": 1}}],
   "children": [
     {"name": "Menu", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                             "pivot": [0, 1], "sizeDelta": [200, 0]}},
        {"type": "VerticalLayoutGroup", "fields": {
           "padding": {"left": 0, "right": 0, "top": 10, "bottom": 10}, "spacing": 5,
           "childAlignment": "UpperCenter", "fitWidth": false, "fitHeight": true}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true,
                                           "blocksRaycasts": true}}],
      "children": [
        {"name": "Buy", "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [180, 60]}},
           {"type": "Image", "fields": {"color": [0.2, 0.8, 0.2, 1], "sprite": "button_green"}},
           {"type": "Button", "fields": {"interactable": true}},
           {"type": "TextLabel", "fields": {"text": "<b>Buy</b>", "font": "Bold", "fontSize": 28,
                                            "color": [1, 1, 1, 1], "alignment": "MiddleLeft",
                                            "richText": true}},
           {"type": "TextAnimation"}]}]}]},
  {"name": "Camera"}
]})";

class UiComponentsTest : public fixtures::UiFixture {};

TEST_F(UiComponentsTest, AuthoredScreenLoadsLaysOutAndClicks) {
    fixtures::TempFolder folder;
    const auto file = folder.Path() / "shop.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file) << SCENE;
    engine::ComponentRegistry registry;
    // Registration has to come before the load, because the loader can create only component types
    // that the registry knows.
    engine::RegisterUiComponents(registry);
    engine::TemplateLibrary templates(folder.Path(), registry);
    engine::SceneLoader loader(registry, templates);
    const engine::LoadResult result = loader.LoadScene(file, scene);
    // An `ASSERT` with the loader's message: the lines below dereference looked-up nodes and would
    // crash after a failed load.
    ASSERT_TRUE(result.ok) << result.error;

    SceneNode& hud = *scene.FindNode("Hud");
    const Canvas& canvas = *hud.GetComponent<Canvas>();
    EXPECT_EQ(canvas.RenderMode(), CanvasRenderMode::ScreenSpaceCamera);
    // Compares node identity, so the name in the file must have become a link to the very node in
    // this scene.
    EXPECT_EQ(canvas.Camera().Get(), scene.FindNode("Camera"));
    EXPECT_EQ(canvas.SortingOrder(), 3);
    // Nested nodes are looked up by a path that starts at the root node's name.
    SceneNode& buy = *scene.FindNode("Hud/Menu/Buy");
    const TextLabel& label = *buy.GetComponent<TextLabel>();
    EXPECT_EQ(label.Alignment(), UiAlignment::MiddleLeft);
    EXPECT_TRUE(label.RichText());
    EXPECT_EQ(buy.GetComponent<engine::Image>()->Sprite(), "button_green");
    EXPECT_FLOAT_EQ(scene.FindNode("Hud/Menu")->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);

    // 1080 x 1920 against 540 x 960 by height: 2 pixels per canvas unit.
    Step();
    const RectTransform& menu = *scene.FindNode("Hud/Menu")->GetComponent<RectTransform>();
    // The height is fitted: 10 padding + 60 button + 10 padding = 80, with no spacing for a single
    // child. The pivot at the top left hangs the menu from y 960, and the width stays at the
    // authored 200 because `fitWidth` is false.
    ExpectRect(menu.Rect(), {0, 960 - 80}, {200, 960});
    // Centred in 200 units, the 180-wide button covers x 10..190, and under the top padding y
    // 890..950. Doubled, that gives these pixel corners.
    ExpectRect(buy.GetComponent<RectTransform>()->ScreenRect(), {20, 1780}, {380, 1900});

    int clicks = 0;
    buy.GetComponent<Button>()->OnClick.Subscribe([&clicks] { ++clicks; });
    // Pointer positions are screen pixels: (200, 1800) is (100, 900) in canvas units, inside the
    // button. The group above allows the press, as it is interactable and blocks raycasts.
    EXPECT_TRUE(ui.PointerDown(0, {200, 1800}));
    ui.PointerUp(0, {200, 1800});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
