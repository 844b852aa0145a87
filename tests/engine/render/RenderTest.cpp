/*
 * Draws small scenes and single primitives into offscreen render devices and checks the outcome
 * pixel by pixel. The scene tests share a fixture: shapes are placed in world units, the renderer
 * draws them either from the frame loop or by a direct call, and pixels are read from the device
 * or from a saved PNG. Their expected positions follow from 96 pixels a unit around the screen
 * centre (270, 480). The tests of text, images and rectangles use a bare device, with no scene or
 * camera between the call and the pixel.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/render/SavedPng.h"

namespace engine {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Members are built in the order they are declared: the loop needs the scene and the time, the
// renderer needs the device. Reordering them would hand out references to things not yet built.
class RenderTest : public ::testing::Test {
protected:
    // Opaque black, so a pixel no shape covers reads exactly {0, 0, 0, 255}.
    RenderTest() { camera.SetBackgroundColor({0, 0, 0, 1}); }
    // Returns the object in the scene itself, so a test can move, disable or destroy it after it
    // was set up.
    SceneObject& Shape(const char* name, Vec3 at, Shape shape, Vec2 size, Color colour, int order = 0) {
        SceneObject& object = scene.CreateObject(name);
        object.SetPosition(at);
        object.AddBehaviour<ShapeRenderer>(shape, size, colour).SetOrderInLayer(order);
        return object;
    }

    Scene scene;
    Time time{Time::Mode::Virtual};
    FrameLoop loop{scene, time};
    Camera& camera = scene.CreateObject("Camera").AddBehaviour<Camera>();
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(540, 960);
    RenderSystem renderer{*device};
};

TEST_F(RenderTest, TheCameraMapsScreenAndWorldBothWays) {
    camera.Owner().SetPosition({2, -1, -10});
    // Portrait 540 x 960 with a half height of 5: 96 pixels a unit.
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 96.0f);
    const Vec3 centre = camera.ScreenToWorld({270, 480});
    EXPECT_FLOAT_EQ(centre.x, 2.0f);
    EXPECT_FLOAT_EQ(centre.y, -1.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
    const Vec3 topLeft = camera.ScreenToWorld({0, 0});
    // Half the width is 270 pixels, 270 / 96 = 2.8125 units, so the left edge lies at 2 - 2.8125 =
    // -0.8125.
    EXPECT_FLOAT_EQ(topLeft.x, 2.0f - 270.0f / 96.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 4.0f) << "screen y grows downwards, world y upwards";
    // There and back must give the same point, for both corners and for a fractional position; the
    // tolerance is a thousandth of a pixel.
    for (const Vec2 screen : {Vec2{0, 0}, Vec2{539, 959}, Vec2{123.5f, 700.25f}}) {
        const Vec2 back = camera.WorldToScreen(camera.ScreenToWorld(screen));
        EXPECT_NEAR(back.x, screen.x, 1e-3f);
        EXPECT_NEAR(back.y, screen.y, 1e-3f);
    }
    camera.SetOrthographicSize(0.0f);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f) << "a size of 0 is refused";
}

TEST_F(RenderTest, AHeadlessScreenshotIsAPngOfTheFrameAtTheGivenTime) {
    Shape("Square", {0, 0, 0}, Shape::Rectangle, {2, 2}, Color::Red());
    SceneObject& marker = Shape("Marker", {-2, 4, 0}, Shape::Circle, {0.5f, 0.5f}, Color::Blue());
    renderer.AttachTo(loop);
    const std::string path = (std::filesystem::temp_directory_path() / "render_test_frame.png").string();
    // A picture left by an earlier run would make the check at 0.4 s fail.
    std::filesystem::remove(path);
    bool written = false;
    // The callback writes to a local by reference, so the loop has to pass 0.5 s within this test.
    renderer.ScheduleScreenshot(path, 0.5, [&](bool ok) { written = ok; });
    // Moves the marker at 0.5 s: the picture shows where it stands then.
    loop.RunFor(0.4);
    EXPECT_FALSE(std::filesystem::exists(path));
    marker.SetPosition({2, 4, 0});
    // 0.4 + 0.2 = 0.6 s takes the loop past the scheduled 0.5 s.
    loop.RunFor(0.2);
    ASSERT_TRUE(written);

    const auto image = testing::SavedPng::Read(path);
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    const auto pixel = [&image](int x, int y) { return image->At(x, y); };
    EXPECT_EQ(pixel(270, 480), kRed);
    // The square reaches 96 pixels from the centre each way: 90 is inside it, 100 is outside.
    EXPECT_EQ(pixel(270 + 90, 480 + 90), kRed) << "2 units wide is 192 pixels";
    EXPECT_EQ(pixel(270 + 100, 480), (Rgba8{0, 0, 0, 255}));
    // World (2, 4) is 192 pixels right of and 384 above the centre; the mirrored pixel on the left
    // is where the marker stood before it moved.
    EXPECT_EQ(pixel(270 + 192, 480 - 384), kBlue);
    EXPECT_EQ(pixel(270 - 192, 480 - 384), (Rgba8{0, 0, 0, 255}));
    std::filesystem::remove(path);
}

TEST_F(RenderTest, LayersAndOrdersDecideWhatIsOnTop) {
    SceneObject& below = Shape("Below", {0, 0, 0}, Shape::Rectangle, {2, 2}, Color::Blue(), 5);
    Shape("Above", {0, 0, 0}, Shape::Circle, {1, 1}, Color::Red(), 6);
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(270, 480), kRed);
    // The order stays 5 against the circle's 6, so only the layer can bring the rectangle to the
    // top.
    below.GetBehaviour<ShapeRenderer>()->SetSortingLayer(1);
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(270, 480), kBlue) << "a higher sorting layer wins over any order";
    below.SetActive(false);
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(270, 480), kRed) << "inactive objects are not drawn";
}

TEST_F(RenderTest, EqualSortsDrawInCreationOrderAndOnlyEnabledRenderersDraw) {
    SceneObject& first = Shape("First", {0, 0, 0}, Shape::Rectangle, {2, 2}, Color::Blue(), 3);
    SceneObject& second = Shape("Second", {0, 0, 0}, Shape::Rectangle, {2, 2}, Color::Red(), 3);
    // Draws afresh before reading, so each check sees the changes made just before it.
    const auto drawn = [&] {
        renderer.RenderFrame(scene);
        return device->ReadPixel(270, 480);
    };
    EXPECT_EQ(drawn(), kRed) << "the later one is drawn over the earlier";
    second.GetBehaviour<ShapeRenderer>()->SetEnabled(false);
    EXPECT_EQ(drawn(), kBlue);
    // Enabled again it keeps its place by creation, not by when it was enabled.
    first.GetBehaviour<ShapeRenderer>()->SetEnabled(false);
    // The second is enabled before the first: if enabling decided the order, the first would now
    // lie on top and the pixel would be blue.
    second.GetBehaviour<ShapeRenderer>()->SetEnabled(true);
    first.GetBehaviour<ShapeRenderer>()->SetEnabled(true);
    EXPECT_EQ(drawn(), kRed);
    scene.Destroy(second);
    EXPECT_EQ(drawn(), kBlue) << "an object whose destruction is pending is not drawn";
}

TEST_F(RenderTest, ShapesFollowScaleAndRotationAndLinesTheirPoints) {
    SceneObject& bar = Shape("Bar", {0, 0, 0}, Shape::Rectangle, {2, 0.2f}, Color::Red());
    renderer.RenderFrame(scene);
    // The bar is 0.2 units high, about 10 pixels up from the centre, so 80 pixels up is
    // background.
    EXPECT_EQ(device->ReadPixel(270, 480 - 80), (Rgba8{0, 0, 0, 255}));
    bar.SetRotation(90.0f);
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(270, 480 - 80), kRed) << "turned upright";
    // The scale acts on the bar's own length, before the turn: upright it now reaches 48 pixels up
    // instead of 96.
    bar.SetLocalScale({0.5f, 1, 1});
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(270, 480 - 80), (Rgba8{0, 0, 0, 255})) << "half as long now";

    auto& line = scene.CreateObject("Path").AddBehaviour<LineRenderer>();
    line.SetPositions({{-2, -2, 0}, {2, -2, 0}, {2, -4, 0}});
    line.SetWidth(0.25f);
    line.SetColor(Color::Blue());
    renderer.RenderFrame(scene);
    // These pixels are world (0, -2) and (2, -3), the middles of the two segments; the third, (-1,
    // -3), lies off the path.
    EXPECT_EQ(device->ReadPixel(270, 480 + 192), kBlue);
    EXPECT_EQ(device->ReadPixel(270 + 192, 480 + 288), kBlue);
    EXPECT_EQ(device->ReadPixel(270 - 96, 480 + 288), (Rgba8{0, 0, 0, 255}));
    // Three points have the indices 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(line.GetPosition(3), std::out_of_range);
}

TEST(RenderDeviceText, TextIsDrawnInTheDefaultFont) {
    ASSERT_FALSE(DefaultFontPath().empty()) << "install a DejaVu Sans font";
    auto device = RenderDevice::CreateOffscreen(200, 60);
    device->Clear({0, 0, 0, 255});
    const ScreenPoint size = device->MeasureText("Go!", 32);
    EXPECT_GT(size.x, 20.0f);
    EXPECT_GT(size.y, 20.0f);
    device->DrawText("Go!", {100, 10}, 32, {255, 255, 255, 255}, TextAlign::Center);
    int lit = 0;
    int litLeftHalfOfScreen = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Counts only pixels brighter than half, which leaves out the faint rims of smoothed
            // glyphs.
            if (device->ReadPixel(x, y).r > 128) {
                ++lit;
                // Two pixels of slack for rounding and overhang: with a measured width of 50, only
                // lit pixels left of x = 73 count as off centre.
                if (x < 100 - static_cast<int>(size.x / 2) - 2) ++litLeftHalfOfScreen;
            }
        }
    }
    EXPECT_GT(lit, 30);
    EXPECT_EQ(litLeftHalfOfScreen, 0) << "centred on the anchor";
}

TEST(RenderDeviceImage, AnImageFileIsStretchedIntoItsRectangleAndTinted) {
    const std::string path = (std::filesystem::temp_directory_path() / "render_test_image.png").string();
    {
        auto source = RenderDevice::CreateOffscreen(4, 4);
        source->Clear({255, 255, 255, 255});
        // Two of four columns are blue, so stretched to 40 pixels the seam falls at x = 20; the
        // pixels read at 5 and 35 are well away from it, where filtering could mix the colours.
        source->FillRect({0, 0}, 2, 4, {0, 0, 255, 255});
        source->SavePng(path);
    }
    auto device = RenderDevice::CreateOffscreen(40, 40);
    device->Clear({0, 0, 0, 255});
    device->DrawImage(path, {0, 0}, 40, 20, {255, 255, 255, 255});
    EXPECT_EQ(device->ReadPixel(5, 10), kBlue);
    EXPECT_EQ(device->ReadPixel(35, 10), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(device->ReadPixel(35, 30), (Rgba8{0, 0, 0, 255}));
    // Drawn into the lower half, still black until now. The tint multiplies each channel, so white
    // becomes the tint itself.
    device->DrawImage(path, {0, 20}, 40, 20, {255, 0, 0, 255});
    EXPECT_EQ(device->ReadPixel(35, 30), kRed) << "white tinted red";
    std::filesystem::remove(path);
}

// The software renderer draws see-through rectangles as textures of their colour: the result is
// the blend a filled rectangle gives, for sizes met again and new ones alike.
TEST(RenderDeviceRects, ASeeThroughRectangleBlendsOverWhatIsBelow) {
    auto device = RenderDevice::CreateOffscreen(64, 64);
    device->Clear({0, 0, 200, 255});
    device->FillRect({4, 4}, 20, 10, {255, 0, 0, 128});
    // The same size and colour as before at another place: a rectangle met again must blend like
    // the first.
    device->FillRect({4, 30}, 20, 10, {255, 0, 0, 128});
    device->FillRect({40, 30}, 7.6f, 12.4f, {0, 255, 0, 64});
    for (const auto& [x, y] : {std::pair{10, 8}, std::pair{10, 35}}) {
        const Rgba8 blended = device->ReadPixel(x, y);
        // Alpha 128 of 255 gives red 255 * 128 / 255 = 128 and leaves blue 200 * 127 / 255, about
        // 100.
        EXPECT_NEAR(blended.r, 128, 2) << x << "," << y;
        EXPECT_EQ(blended.g, 0);
        EXPECT_NEAR(blended.b, 100, 2);
    }
    EXPECT_EQ(device->ReadPixel(30, 8), (Rgba8{0, 0, 200, 255})) << "nothing outside the rectangle";
    const Rgba8 green = device->ReadPixel(43, 36);
    // Alpha 64 gives green 64 and leaves blue 200 * 191 / 255, about 150. The rectangle ends at x
    // = 47.6, so 49 is untouched.
    EXPECT_NEAR(green.g, 64, 2);
    EXPECT_NEAR(green.b, 150, 2);
    EXPECT_EQ(device->ReadPixel(49, 36), (Rgba8{0, 0, 200, 255}));
}

TEST(RenderDeviceImage, AMissingImageIsLoggedAndDrawsNothing) {
    auto device = RenderDevice::CreateOffscreen(10, 10);
    device->Clear({1, 2, 3, 255});
    // Has to exist before the first draw, whose error is the one counted.
    LogCapture log;
    device->DrawImage("/nonexistent/picture.png", {0, 0}, 10, 10, {255, 255, 255, 255});
    device->DrawImage("/nonexistent/picture.png", {0, 0}, 10, 10, {255, 255, 255, 255});
    EXPECT_EQ(device->ReadPixel(5, 5), (Rgba8{1, 2, 3, 255}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "logged once, not every frame";
    EXPECT_TRUE(log.HasFragment("Cannot load image /nonexistent/picture.png"));
    // Unlike a missing image while drawing, a picture that cannot be saved is an error for the
    // caller.
    EXPECT_THROW(device->SavePng("/nonexistent/dir/out.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine
