/*
 * Renders scenes into an offscreen device and judges the interface by the pixels read back: what
 * covers what, clipping, text shrunk to fit and text shadows. One test reads no pixels and follows
 * a flung row until it stops. The drawing tests build their elements first and then render a
 * frame; their reading points rely on the 540 by 960 device matching the canvas pixel for pixel.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollStrip.h"

namespace engine::test {
namespace {

using CanvasDrawTest = UiScene;

TEST_F(CanvasDrawTest, TheInterfaceIsDrawnOverTheWorldAndClippedByItsScrollStrip) {
    auto& camera = scene.CreateObject("Camera").AddBehaviour<Camera>();
    camera.SetBackgroundColor(Color::Black());
    auto& ground = scene.CreateObject("Ground").AddBehaviour<ShapeRenderer>(Shape::Rectangle, Vec2{10, 20},
                                                                            Color::Green());
    ground.SetSortingLayer(100);  // any world layer lies under every canvas
    Panel("Banner", {270, 100}, {540, 100}).GetBehaviour<Image>()->SetColor(Color::Red());
    // The strip's window spans x 170 to 370 while its child spans 0 to 540. The window's own image
    // is clear, and at x 100 the ground has to show because the child is cut off there.
    SceneObject& window = Panel("Strip", {270, 880}, {200, 100});
    window.GetBehaviour<Image>()->SetColor(Color::Clear());
    window.AddBehaviour<ScrollStrip>();
    Panel("Wide", {270, 880}, {540, 100}, &window).GetBehaviour<Image>()->SetColor(Color::Blue());
    SceneObject& caption = Panel("Caption", {270, 480}, {300, 80});
    caption.GetBehaviour<Image>()->SetColor(Color::Clear());
    caption.AddBehaviour<Label>("Victory", 40).SetColor(Color::White());

    auto device = RenderDevice::CreateOffscreen(540, 960);
    RenderSystem renderer(*device);
    renderer.RenderFrame(scene);

    EXPECT_EQ(device->ReadPixel(270, 100), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(device->ReadPixel(270, 300), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(device->ReadPixel(270, 880), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(device->ReadPixel(100, 880), (Rgba8{0, 255, 0, 255})) << "outside the strip's window";
    int lit = 0;
    // The ground is pure green with no red, so asking for red above 200 tells the white text from
    // it.
    for (int x = 120; x < 420; ++x)
        lit += device->ReadPixel(x, 480).r > 200 && device->ReadPixel(x, 480).g > 200 ? 1 : 0;
    EXPECT_GT(lit, 5) << "the label's text crosses its middle line";
}

TEST_F(CanvasDrawTest, AFlungRowGlidesOnAndComesToRest) {
    auto [strip, row] = StripWithRow(3000);
    // A 3000 wide row can slide as far as 540 - 3000 = -2460, which leaves room for the glide. The
    // release waits in frame 4, after the frames 0 to 3 run next, so the first position read is
    // that of the last move.
    script.Press(1, {400, 880}).Move(2, {370, 880}).Move(3, {340, 880}).Release(4, {340, 880});
    loop.RunFrames(4);  // up to the last move
    const float released = row.Position().x;
    EXPECT_FLOAT_EQ(released, -60.0f);
    loop.RunFor(0.5);
    const float gliding = row.Position().x;
    EXPECT_LT(gliding, released - 20.0f);
    loop.RunFor(5.0);
    EXPECT_FLOAT_EQ(strip.Velocity(), 0.0f);
    const float rest = row.Position().x;
    loop.RunFor(0.5);
    EXPECT_FLOAT_EQ(row.Position().x, rest);
}

TEST_F(CanvasDrawTest, ALineTooWideForItsRectangleIsDrawnSmallerInsideIt) {
    auto& camera = scene.CreateObject("Camera").AddBehaviour<Camera>();
    camera.SetBackgroundColor(Color::Black());
    SceneObject& caption = Panel("Caption", {270, 480}, {300, 60});
    caption.GetBehaviour<Image>()->SetColor(Color::Clear());
    caption.AddBehaviour<Label>("The red army was beaten, 5 soldiers left standing.", 24)
        .SetColor(Color::White());

    auto device = RenderDevice::CreateOffscreen(540, 960);
    RenderSystem renderer(*device);
    renderer.RenderFrame(scene);

    int inside = 0;
    int outside = 0;
    // The rows are those of the rectangle, y 450 to 510, but the columns run across the whole
    // canvas, so text beyond x 120 to 420 is counted as outside.
    for (int y = 450; y < 510; ++y) {
        for (int x = 0; x < 540; ++x) {
            const bool lit = device->ReadPixel(x, y).r > 128;
            if (!lit) continue;
            // The conditional yields the counter itself, not a copy, so the increment reaches the
            // chosen variable.
            ++(x >= 120 && x < 420 ? inside : outside);
        }
    }
    EXPECT_GT(inside, 50) << "the text is drawn";
    EXPECT_EQ(outside, 0) << "no text spills out of its rectangle";
}

// Over a light field a white line alone is hard to read; its shadow darkens the field beside each
// stroke, down and to the right.
TEST_F(CanvasDrawTest, AShadowedLineDarkensTheFieldBesideItsStrokes) {
    auto& camera = scene.CreateObject("Camera").AddBehaviour<Camera>();
    camera.SetBackgroundColor({0.6f, 0.9f, 0.6f, 1.0f});
    const auto darkPixels = [&](bool shadow) {
        SceneObject& caption = Panel("Caption", {270, 480}, {300, 60});
        caption.GetBehaviour<Image>()->SetColor(Color::Clear());
        caption.AddBehaviour<Label>("Siegepath", 40).SetShadow(shadow);
        auto device = RenderDevice::CreateOffscreen(540, 960);
        RenderSystem renderer(*device);
        renderer.RenderFrame(scene);
        int dark = 0;
        // The field's green is 0.9 of full and the text is white, so both stay well above 120 and
        // only the shadow can fall below it.
        for (int y = 450; y < 510; ++y)
            for (int x = 120; x < 420; ++x) dark += device->ReadPixel(x, y).g < 120 ? 1 : 0;
        // Both measurements use the same spot, so the first caption has to be gone before the
        // second is drawn.
        scene.Destroy(caption);
        loop.RunFrames(1);
        return dark;
    };
    EXPECT_EQ(darkPixels(false), 0);
    EXPECT_GT(darkPixels(true), 40);
}

}  // namespace
}  // namespace engine::test
