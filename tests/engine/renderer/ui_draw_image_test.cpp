// Images, canvas order, button looks and world-space canvases, drawn offscreen and read back.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text_label.h"
#include "tests/engine/renderer/ui_draw_fixture.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasRenderMode;
using engine::Image;
using engine::Mat4;
using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using fixtures::Rgba;

// Channels are 0 or 1, so a fully covered pixel reads back as exactly 0 or 255 and can be compared
// without a tolerance.
constexpr Vec4 RED{1, 0, 0, 1};
constexpr Vec4 GREEN{0, 1, 0, 1};
constexpr Vec4 BLUE{0, 0, 1, 1};
constexpr Vec4 WHITE{1, 1, 1, 1};

// Adds nothing to the fixture but the suite's name. Where there is no GL context the fixture's
// SetUp skips, and the test bodies do not run.
class UiDrawImageTest : public fixtures::UiDrawFixture {};

// Input in canvas units and the result in pixels. x1 and y1 are exclusive, as InkInside takes
// them: an image from x 50 that is 100 wide covers 50 to 149, so x1 is 150.
struct PlacementCase {
    const char* name;
    Vec2 referenceResolution;  // zero: no canvas scaler
    Vec2 min;                  // canvas units
    Vec2 size;
    int x0, y0, x1, y1;  // the pixels expected to be covered
};

TEST_F(UiDrawImageTest, ImageCoversExactlyItsScreenRectangle) {
    const PlacementCase cases[] = {
        {"pixels without a scaler", {0, 0}, {50, 100}, {100, 60}, 50, 100, 150, 160},
        // 540 x 960 on a 270 x 480 screen: half a pixel per unit, applied once.
        {"scaled canvas", {540, 960}, {100, 200}, {200, 120}, 50, 100, 150, 160},
        {"touching the screen's corner", {0, 0}, {0, 0}, {20, 30}, 0, 0, 20, 30},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode& canvas = MakeCanvas(c.name);
        // With the scaler, min (100, 200) times 270 / 540 lands at (50, 100). Were the scale
        // applied twice it would land at (25, 50) and leave ink outside the expected rectangle.
        if (c.referenceResolution.x > 0) {
            canvas.AddComponent<engine::CanvasScaler>().SetReferenceResolution(
                c.referenceResolution);
        }
        MakeImage(canvas, "image", c.min, c.size).SetColor(RED);
        EXPECT_EQ(DrawFrame(), 1);

        int outside = 0;
        const fixtures::InkBox ink = InkInside(c.x0, c.y0, c.x1, c.y1, &outside);
        // The full area, 100 x 60 = 6000 pixels in the first case, together with no ink outside,
        // pins all four edges. Ink is whatever differs from the background, so the colour needs
        // its own check below.
        EXPECT_EQ(ink.count, (c.x1 - c.x0) * (c.y1 - c.y0)) << "every covered pixel is drawn";
        EXPECT_EQ(outside, 0) << "nothing outside the rectangle";
        EXPECT_EQ(Pixel(c.x0, c.y0), (Rgba{255, 0, 0, 255}));
        // The scene lives on through the loop: a canvas left behind would be drawn again in the
        // next case, raising the element count and leaving ink outside.
        scene.DestroyImmediate(canvas);
    }
}

// Each image has its own place along x, so one that is wrongly drawn shows up as ink outside the
// first square as well as in the element count.
TEST_F(UiDrawImageTest, SkipsHiddenNodesDisabledImagesAndDisabledCanvases) {
    SceneNode& canvas = MakeCanvas("hud");
    Image& shown = MakeImage(canvas, "shown", {0, 0}, {10, 10});
    Image& hidden = MakeImage(canvas, "hidden", {20, 0}, {10, 10});
    // This node stays active itself; it must vanish because its parent is inactive.
    MakeImage(hidden.Node(), "insideHidden", {40, 0}, {10, 10});
    Image& disabled = MakeImage(canvas, "disabled", {60, 0}, {10, 10});
    SceneNode& offCanvas = MakeCanvas("off");
    MakeImage(offCanvas, "onOffCanvas", {80, 0}, {10, 10});
    hidden.Node().SetActive(false);
    disabled.SetEnabled(false);
    offCanvas.GetComponent<Canvas>()->SetEnabled(false);
    (void)shown;

    EXPECT_EQ(DrawFrame(), 1);
    int outside = 0;
    EXPECT_EQ(InkInside(0, 0, 10, 10, &outside).count, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiDrawImageTest, HigherSortingOrderDrawsOverLowerWhateverTheOrderOfCreation) {
    // Created first on purpose: drawing in order of creation would put the bar over the dialog.
    // The two overlap in x 50 to 150, y 50 to 100, which holds the probe at (60, 60).
    SceneNode& popup = MakeCanvas("popup", 5);
    SceneNode& hud = MakeCanvas("hud", 0);
    MakeImage(popup, "dialog", {50, 50}, {100, 100}).SetColor(GREEN);
    MakeImage(hud, "bar", {0, 0}, {270, 100}).SetColor(RED);
    DrawFrame();
    EXPECT_EQ(Pixel(60, 60), (Rgba{0, 255, 0, 255})) << "the popup over the bar";
    EXPECT_EQ(Pixel(200, 60), (Rgba{255, 0, 0, 255})) << "the bar beside the popup";

    // 10 now beats the popup's 5, so the order has to follow a change made after a frame was
    // already drawn.
    hud.GetComponent<Canvas>()->SetSortingOrder(10);
    DrawFrame();
    EXPECT_EQ(Pixel(60, 60), (Rgba{255, 0, 0, 255}));
    (void)popup;
}

TEST_F(UiDrawImageTest, ChildrenAndLaterSiblingsDrawOverAndTranslucencyBlends) {
    SceneNode& canvas = MakeCanvas("hud");
    Image& back = MakeImage(canvas, "back", {0, 0}, {200, 200});
    back.SetColor(BLUE);
    MakeImage(canvas, "front", {100, 0}, {50, 50}).SetColor(GREEN);
    MakeImage(back.Node(), "child", {0, 100}, {50, 50}).SetColor(RED);
    // Half red over full blue gives 0.5 x 255 = 127.5 in both channels. The tolerance of 2 below
    // leaves room for rounding either way.
    MakeImage(canvas, "veil", {150, 150}, {50, 50}).SetColor({1, 0, 0, 0.5f});
    DrawFrame();

    EXPECT_EQ(Pixel(120, 20), (Rgba{0, 255, 0, 255})) << "a later sibling over an earlier one";
    EXPECT_EQ(Pixel(20, 120), (Rgba{255, 0, 0, 255})) << "a child over its parent";
    const Rgba veiled = Pixel(170, 170);
    EXPECT_NEAR(veiled.r, 128, 2) << veiled;
    EXPECT_EQ(veiled.g, 0);
    EXPECT_NEAR(veiled.b, 127, 2) << "half the blue below shows through";
}

TEST_F(UiDrawImageTest, ButtonsLookPressedAndNonInteractable) {
    SceneNode& canvas = MakeCanvas("hud");
    Image& normal = MakeImage(canvas, "normal", {0, 0}, {50, 50});
    Image& pressed = MakeImage(canvas, "pressed", {60, 0}, {50, 50});
    Image& off = MakeImage(canvas, "off", {120, 0}, {50, 50});
    Image& ownLook = MakeImage(canvas, "ownLook", {180, 0}, {50, 50});
    // On a white image the pixel read back is the button's tint itself, so the looks can be
    // compared directly.
    for (Image* image : {&normal, &pressed, &off, &ownLook}) {
        image->SetColor(WHITE);
        image->Node().AddComponent<Button>();
    }
    off.Node().GetComponent<Button>()->SetInteractable(false);
    // A button whose screen draws its own disabled look.
    ownLook.Node().GetComponent<Button>()->SetInteractable(false);
    ownLook.Node().GetComponent<Button>()->SetDisabledTint({1, 0.5f, 1, 1});
    // Lays the canvas out before the press, which needs the buttons' rectangles to find the one
    // under the pointer. (85, 25) is the centre of the second button, x 60 to 110.
    Step();
    ASSERT_TRUE(ui.PointerDown(1, {85, 25}));
    DrawFrame();

    const Rgba normalLook = Pixel(25, 25);
    const Rgba pressedLook = Pixel(85, 25);
    const Rgba offLook = Pixel(145, 25);
    EXPECT_EQ(normalLook, (Rgba{255, 255, 255, 255}));
    EXPECT_LT(pressedLook.r, normalLook.r) << "pressed is darker: " << pressedLook;
    EXPECT_LT(offLook.r, normalLook.r) << "non-interactable is greyed: " << offLook;
    EXPECT_NE(offLook, pressedLook) << "the two looks are told apart";
    EXPECT_EQ(Pixel(205, 25), (Rgba{255, 128, 255, 255})) << "the authored tint, opaque";

    // The same pointer id as the press, so this ends that press and the next frame shows the
    // button released.
    ui.PointerUp(1, {85, 25});
    DrawFrame();
    EXPECT_EQ(Pixel(85, 25), normalLook) << "released, the button looks normal again";
}

// A camera at `position` turned by `yawDegrees` about +y, as the engine's cameras build it.
Mat4 ViewProjection(Vec3 position, float yawDegrees, float aspect) {
    // Yaw turns the forward axis +z towards +x: at -90 degrees the camera looks along -x, so from
    // (10, 0, 10) it faces the board at (0, 0, 10).
    const engine::Quat rotation = glm::angleAxis(glm::radians(yawDegrees), engine::VEC3_UP);
    // The inverse of the camera's placement: first move the world by -position, then undo the
    // turn. The conjugate of a unit quaternion is its inverse, and swapping the two factors would
    // turn the world about the wrong point.
    const Mat4 view =
        glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1.0f), -position);
    // Left-handed, so what lies ahead has positive z, with depth from -1 to 1 as OpenGL clips by
    // default.
    return glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.1f, 100.0f) * view;
}

// A world canvas lies in its node's x-y plane: seen square-on when the node faces the way the
// camera looks (as a billboard script turns it), edge-on (nothing) from the side otherwise.
TEST_F(UiDrawImageTest, WorldCanvasSitsInTheSceneTurnedByItsNode) {
    // A 200 x 200 unit canvas scaled to 2 x 2 world units, 10 units ahead of the origin.
    SceneNode& board = MakeCanvas("board");
    board.GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
    board.GetComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    board.SetLocalPosition({0, 0, 10});
    board.SetLocalScale(Vec3(0.01f));
    auto& fill = MakeRect(board, "fill", {0, 0}, {0, 0});
    // Anchored to the board's opposite corners, the rectangle created with zero size stretches
    // over the whole 200 x 200 canvas.
    fill.SetAnchors({0, 0}, {1, 1});
    fill.Node().AddComponent<Image>().SetColor(RED);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    struct ViewCase {
        const char* name;
        Vec3 camera;
        float cameraYaw;
        float boardYaw;
        bool seen;
    } const views[] = {
        {"from the front", {0, 0, 0}, 0.0f, 0.0f, true},
        {"from the side, board unturned", {10, 0, 10}, -90.0f, 0.0f, false},
        {"from the side, board turned the camera's way", {10, 0, 10}, -90.0f, -90.0f, true},
        {"from behind", {0, 0, 20}, 180.0f, 0.0f, true},
    };
    for (const ViewCase& v : views) {
        SCOPED_TRACE(v.name);
        // Only the board's yaw changes between views; its position and scale stay, so the camera
        // is 10 units from its centre in each of them.
        board.SetEulerAngles({0.0f, v.boardYaw, 0.0f});
        DrawFrame(ViewProjection(v.camera, v.cameraYaw, aspect), v.camera);
        const fixtures::InkBox ink = InkInside(0, 0, width, height);
        if (!v.seen) {
            // With no ink at all the box keeps its starting bounds, maxX -1 and minX 1 << 20, so
            // the difference is negative and passes too.
            EXPECT_LT(ink.maxX - ink.minX, 3) << "edge-on: a line at most";
            continue;
        }
        // 2 units at 10 units away under a 60 degree field of view: about 83 pixels tall.
        EXPECT_EQ(Pixel(width / 2, height / 2), (Rgba{255, 0, 0, 255}));
        // At 10 units the view is 2 x 10 x tan(30) = 11.55 units tall over 480 pixels, 41.6 pixels
        // a unit, so 2 units make 83. The aspect ratio gives the same scale across.
        EXPECT_NEAR(ink.maxY - ink.minY, 83, 3);
        EXPECT_NEAR(ink.maxX - ink.minX, 83, 3);
    }

    board.SetEulerAngles(Vec3(0.0f));
    // The camera stands at z 20 looking along +z with the board at z 10, 10 units behind it.
    // Without clipping, the perspective divide could mirror it back into view.
    DrawFrame(ViewProjection({0, 0, 20}, 0.0f, aspect), {0, 0, 20});
    EXPECT_EQ(InkInside(0, 0, width, height).count, 0) << "behind the camera: not drawn";
}

TEST_F(UiDrawImageTest, SteadyStateFramesAllocateNothing) {
    SceneNode& canvas = MakeCanvas("hud");
    MakeImage(canvas, "bar", {0, 0}, {270, 40}).SetColor(BLUE);
    auto& label =
        MakeRect(canvas, "money", {0, 0}, {270, 40}).Node().AddComponent<engine::TextLabel>();
    label.SetText("$1,250 +15");
    // Warm-up: whatever the first frames allocate for layout, glyphs and buffers must happen
    // before the counter exists.
    DrawFrame();
    DrawFrame();

    fixtures::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
        // Calls Draw directly rather than DrawFrame, so that the scene step and the pixel readback
        // stay out of the count.
        renderer.Draw(scene, width, height, Mat4(1.0f), Vec3(0.0f));
    }
    EXPECT_EQ(counter.Allocations(), 0u);
}

}  // namespace
