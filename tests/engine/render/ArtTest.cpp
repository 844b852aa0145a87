#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgDrawing.h"
#include "engine/render/SvgWorkBound.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A resources folder of its own holding a few small drawings; the previous root comes back after.
class ArtTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the folder path and the camera can be
    // used here. The old root is read in the initializer, before SetRoot replaces it.
    ArtTest() : m_previousRoot(Resources::Root()) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Art");
        Write(
            "Art/Square.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)");
        // Left half green, right half see-through.
        Write(
            "Art/Half.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="10" height="10" fill="#00ff00"/></svg>)");
        Write("Art/Broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
        Write("Art/Empty.svg", "");
        Resources::SetRoot(m_root);
        // Get hands out drawings it has already parsed, so the library is emptied once the root
        // has changed.
        ArtLibrary::Clear();
        camera.SetBackgroundColor({0, 0, 0, 1});
    }
    ~ArtTest() override {
        ArtLibrary::Clear();
        Resources::SetRoot(m_previousRoot);
        fs::remove_all(m_root);
    }
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(m_root / relative) << text;
    }

    fs::path m_root = fs::temp_directory_path() / ("siege-art-test-" + std::to_string(::getpid()));
    fs::path m_previousRoot;
    Scene scene;
    Time time{Time::Mode::Virtual};
    FrameLoop loop{scene, time};
    Camera& camera = scene.CreateObject("Camera").AddBehaviour<Camera>();
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(540, 960);
    RenderSystem renderer{*device};
};

TEST_F(ArtTest, ADrawingRasterizesAtAnySizeWithStraightAlpha) {
    const auto half = ArtLibrary::Get("Art/Half");
    EXPECT_FLOAT_EQ(half->Width(), 20.0f) << "the view box gives the size";
    EXPECT_FLOAT_EQ(half->Height(), 10.0f);
    const RasterImage image = half->Rasterize(40, 8);
    ASSERT_EQ(image.rgba.size(), 40u * 8u * 4u);
    // Four bytes a pixel: (35, 4) starts at byte (4 * 40 + 35) * 4 = 780, with its alpha at 783.
    // Scaled from 20 x 10 to 40 x 8, the green half fills columns 0 to 19.
    const auto pixel = [&](int x, int y) { return &image.rgba[static_cast<std::size_t>((y * 40 + x) * 4)]; };
    EXPECT_EQ(pixel(5, 4)[1], 255);
    EXPECT_EQ(pixel(5, 4)[3], 255);
    EXPECT_EQ(pixel(35, 4)[3], 0) << "stretched to the target: the right half stays clear";
    EXPECT_EQ(ArtLibrary::Get("Art/Half"), half) << "parsed once and shared";
}

TEST_F(ArtTest, AMissingOrBrokenDrawingIsAnErrorNamingTheFile) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"Art/Nowhere", "Nowhere.svg"},
                 {"Art/Broken", "Broken.svg"},
                 {"Art/Empty", "Empty.svg"},
                 {"../Art/Square", "Square.svg"},
                 {"/etc/passwd", "passwd.svg"}};
    // A load that succeeds fails the test, and so does an exception of another type, which escapes
    // the catch. The last two names, one stepping above the root and one absolute, must give the
    // same error as a missing file.
    for (const auto& c : cases) {
        try {
            ArtLibrary::Get(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const ArtLoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.file), std::string::npos) << message;
            EXPECT_NE(message.find("Cannot load the drawing"), std::string::npos) << message;
        }
    }
    EXPECT_THROW(SpriteRenderer("Art/Nowhere", {1, 1}), ArtLoadError) << "a sprite loads its art when made";
}

TEST_F(ArtTest, ADrawingExistsOnlyBelowTheResources) {
    // The same file reached by leaving the resources folder and coming back in does not count.
    const std::string roundabout = "../" + m_root.filename().string() + "/Art/Square";
    const struct {
        std::string name;
        bool exists;
    } cases[] = {{"Art/Square", true}, {"Art/Broken", true}, {"Art/Nowhere", false},
                 {"Art", false},       {roundabout, false},  {"/etc/passwd", false}};
    for (const auto& c : cases) EXPECT_EQ(ArtLibrary::Exists(c.name), c.exists) << c.name;
}

// A few kilobytes of <use> elements, each instancing ten of the level below: ten million
// rectangles once drawn.
std::string UseChain(int levels) {
    std::string text =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" )"
        R"(height="10"><defs><rect id="l0" width="1" height="1"/>)";
    for (int level = 1; level <= levels; ++level) {
        text += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) text += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
        text += "</g>";
    }
    return text + "</defs><use xlink:href=\"#l" + std::to_string(levels) + "\"/></svg>";
}

// A drawing beyond the work a drawing may take, or one that cannot be drawn, is refused when it is
// loaded (which the app does for every drawing at start), naming the file and the reason.
TEST_F(ArtTest, AHostileDrawingIsRefusedAtLoad) {
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
    std::string deep = svg;
    for (int i = 0; i < 300; ++i) deep += "<g>";
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"UseChain", UseChain(7), "its references instance too many"},
        {"Loop", svg + R"(<g id="a"><use href="#b"/></g><g id="b"><use href="#a"/></g></svg>)",
         "its references make a loop"},
        {"Entities",
         R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "<rect width='1' height='1'/>">]>)" + svg +
             "&a;</svg>",
         "it declares entities"},
        {"Deep", deep, "nested too deeply"},
        {"Turbulence",
         svg + R"(<filter id="f"><feTurbulence baseFrequency="0.1" numOctaves="100000"/></filter>)" +
             R"x(<rect width="10" height="10" filter="url(#f)"/></svg>)x",
         "too many octaves"},
        {"Large", svg + std::string(kMaxSvgBytes, ' ') + "</svg>", "larger than a drawing can be"},
        // Text at a size the font library cannot make ends the process inside librsvg.
        {"Text", svg + R"(<text font-size="1e30">x</text></svg>)", "it holds text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("Art/") + c.name + ".svg", c.text);
        try {
            ArtLibrary::Get(std::string("Art/") + c.name);
            ADD_FAILURE() << "loaded";
        } catch (const ArtLoadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string(c.name) + ".svg"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // The same chain a level short stays within the bound and draws.
    Write("Art/ShortChain.svg", UseChain(3));
    EXPECT_NO_THROW(ArtLibrary::Get("Art/ShortChain"));
}

TEST_F(ArtTest, EveryShippedDrawingIsWithinTheWorkBound) {
    int drawings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SIEGE_RESOURCE_DIR) / "Art")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(SvgBeyondWorkBound(text), std::nullopt) << entry.path();
        ++drawings;
    }
    EXPECT_GT(drawings, 0);
}

// A drawing that fails to rasterize at draw time (here: a size beyond any screen) is tried once and
// logged once, not again at every frame.
TEST_F(ArtTest, ADrawingThatCannotBeDrawnIsTriedAndLoggedOnce) {
    const auto square = ArtLibrary::Get("Art/Square");
    LogCapture log;
    ArtPlacement huge;
    huge.centre = {270, 480};
    huge.width = huge.height = 100000.0f;
    device->Clear({1, 2, 3, 255});
    for (int frame = 0; frame < 3; ++frame) device->DrawArt(*square, huge);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment("Square.svg at 100000x100000 pixels")) << "names the drawing";
    EXPECT_EQ(device->ArtTextureCount(), 0u);
    EXPECT_EQ(device->ReadPixel(270, 480), (Rgba8{1, 2, 3, 255}));
    ArtPlacement fits = huge;
    fits.width = fits.height = 20.0f;
    device->DrawArt(*square, fits);
    EXPECT_EQ(device->ReadPixel(270, 480), (Rgba8{255, 0, 0, 255}))
        << "the drawing still draws at other sizes";
}

TEST_F(ArtTest, SpritesDrawTheirFrameCentredAndFlashBrighter) {
    auto& object = scene.CreateObject("Sprite");
    object.SetPosition({1, 1, 0});
    auto& sprite =
        object.AddBehaviour<SpriteRenderer>(std::vector<std::string>{"Art/Square", "Art/Half"}, Vec2{1, 1});
    // 96 pixels a unit: the sprite covers (318..414, 336..432).
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(366, 384), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(device->ReadPixel(300, 384), (Rgba8{0, 0, 0, 255}));
    // With two frames, 3 becomes 3 mod 2 = 1, which is Half: green from column 318, clear from
    // 366.
    sprite.SetFrame(3);
    EXPECT_EQ(sprite.Frame(), 1) << "frames wrap around";
    renderer.RenderFrame(scene);
    EXPECT_EQ(device->ReadPixel(330, 384).g, 255);
    EXPECT_EQ(device->ReadPixel(400, 384), (Rgba8{0, 0, 0, 255}));
    sprite.SetFrame(0);
    // The grey tint gives the flash something to override: at strength 1 the result must be full
    // white, not grey.
    sprite.SetColor({0.5f, 0.5f, 0.5f, 1});
    sprite.SetFlash(1.0f);
    renderer.RenderFrame(scene);
    const Rgba8 flashed = device->ReadPixel(366, 384);
    EXPECT_EQ(flashed, (Rgba8{255, 255, 255, 255})) << "the flash paints the frame's shape white";
    EXPECT_EQ(device->ReadPixel(300, 384), (Rgba8{0, 0, 0, 255})) << "and only its shape";
    sprite.SetFlash(0.0f);
    renderer.RenderFrame(scene);
    // The three are Square, Half and Square's white flash shape. The last frame drew Square in
    // grey without adding a fourth, so the tint is applied when drawing and not kept in a texture.
    EXPECT_EQ(device->ArtTextureCount(), 3u) << "one texture per drawing, size and look, however often drawn";
}

// Quarter turns are made in the raster and other angles by the renderer: either way the drawing
// turns the way its object does. Half is green on its left half and clear on its right.
TEST_F(ArtTest, ASpriteTurnsWithItsObjectAtQuarterTurnsAndBetween) {
    auto& object = scene.CreateObject("Sprite");
    object.AddBehaviour<SpriteRenderer>("Art/Half", Vec2{2, 1});
    const Rgba8 clear{0, 0, 0, 255};
    // The sprite covers 192 x 96 pixels around (270, 480), so the middle of the green half starts
    // 48 pixels left of the centre. Positive angles turn counter-clockwise: at 90 it is 48 below,
    // and at 45 it is 48 * 0.707 = 34 left and 34 below, (236, 514). -90 and 450 cover angles
    // outside one turn.
    const struct {
        float degrees;
        int greenX, greenY;  // a pixel inside the green half, and its mirror through the centre
    } cases[] = {{0, 222, 480},   {90, 270, 528},  {180, 318, 480}, {270, 270, 432},
                 {-90, 270, 432}, {450, 270, 528}, {45, 236, 514}};
    for (const auto& c : cases) {
        object.SetRotation(c.degrees);
        renderer.RenderFrame(scene);
        EXPECT_EQ(device->ReadPixel(c.greenX, c.greenY).g, 255) << c.degrees << " degrees";
        EXPECT_EQ(device->ReadPixel(540 - c.greenX, 960 - c.greenY), clear) << c.degrees << " degrees";
    }
}

// A colour kept in the raster looks as the same colour given as the sprite's tint does.
TEST_F(ArtTest, AnArtColourLooksLikeTheSameTint) {
    auto& object = scene.CreateObject("Sprite");
    auto& sprite = object.AddBehaviour<SpriteRenderer>("Art/Square", Vec2{1, 1});
    sprite.SetColor({0.5f, 0.8f, 1.0f, 1.0f});
    renderer.RenderFrame(scene);
    const Rgba8 tinted = device->ReadPixel(270, 480);
    // The tint goes back to white first, or the colour would count twice: 0.5 * 0.5 leaves red
    // near 64, not 128.
    sprite.SetColor(Color::White());
    sprite.SetArtColour({0.5f, 0.8f, 1.0f, 1.0f});
    renderer.RenderFrame(scene);
    const Rgba8 kept = device->ReadPixel(270, 480);
    EXPECT_NEAR(kept.r, tinted.r, 1);
    EXPECT_EQ(kept.g, 0);
    EXPECT_EQ(kept.b, 0);
    EXPECT_EQ(kept.a, 255);
    EXPECT_NEAR(tinted.r, 128, 1);
}

TEST_F(ArtTest, AWalkCycleStepsByDistanceNotByTime) {
    auto& object = scene.CreateObject("Walker");
    auto& sprite = object.AddBehaviour<SpriteRenderer>(
        std::vector<std::string>{"Art/Square", "Art/Half", "Art/Square"}, Vec2{1, 1});
    // One step per 0.5 units: 0.6 walked gives frame 1, and 0.9 more makes 1.5, step 3. Distance
    // is summed along the path; the straight line from the start is only about 1.08 units and
    // would give frame 2.
    object.AddBehaviour<WalkCycle>(&sprite, 0.5f);
    for (int i = 0; i < 30; ++i) loop.RunFrame(1.0 / 30);
    EXPECT_EQ(sprite.Frame(), 0) << "standing still";
    object.SetPosition({0.6f, 0, 0});
    loop.RunFrame(1.0 / 30);
    EXPECT_EQ(sprite.Frame(), 1);
    object.SetPosition({0.6f, 0.9f, 0});
    loop.RunFrame(1.0 / 30);
    EXPECT_EQ(sprite.Frame(), 0) << "1.5 units walked: frame 3 of 3 wraps to 0";
}

// A full system makes room by dropping its oldest particles, one for each new one.
TEST_F(ArtTest, AFullParticleSystemDropsItsOldestParticles) {
    auto& system = scene.CreateObject("Effects").AddBehaviour<ParticleSystem>(5);
    system.SetCapacity(10);
    ParticleBurst lasting;
    lasting.art = "Art/Square";
    lasting.count = 8;
    lasting.lifeMin = lasting.lifeMax = 5.0f;
    ParticleBurst brief = lasting;
    brief.count = 10;
    brief.lifeMin = brief.lifeMax = 0.5f;
    const auto wait = [&](int tenths) {
        for (int i = 0; i < tenths; ++i) loop.RunFrame(0.1);
    };
    system.Emit(lasting, {0, 0, 0});
    wait(5);
    system.Emit(brief, {0, 0, 0});
    EXPECT_EQ(system.LiveCount(), 10);
    wait(6);
    EXPECT_EQ(system.LiveCount(), 0) << "the lasting ones, oldest, made way for the brief ones";
    system.Emit(lasting, {0, 0, 0});
    system.Emit(brief, {0, 0, 0});
    wait(6);
    EXPECT_EQ(system.LiveCount(), 0) << "a burst larger than the room left pushes out the one before it";
}

// Effects run on the game clock with their own generator: the game's random numbers and the touch
// mapping are untouched, and the same bursts give the same particles.
TEST_F(ArtTest, EffectsLeaveTheGamesRandomNumbersAndTouchMappingAlone) {
    Random::Seed(99);
    // A separate generator with the same seed tells which number the shared one should give first,
    // without drawing from it.
    const std::uint32_t expected = RandomGenerator(99).NextRaw();
    ParticleBurst burst;
    burst.art = "Art/Square";
    burst.count = 20;
    burst.lifeMin = 0.5f;
    burst.lifeMax = 1.0f;
    auto& one = scene.CreateObject("One").AddBehaviour<ParticleSystem>(5);
    auto& other = scene.CreateObject("Other").AddBehaviour<ParticleSystem>(5);
    one.Emit(burst, {0, 0, 0});
    other.Emit(burst, {0, 0, 0});
    // Two frames reach 0.6 s, between the shortest life of 0.5 and the longest of 1.0, so some of
    // the 20 particles are gone and some remain.
    loop.RunFrame(0.3);
    loop.RunFrame(0.3);
    EXPECT_EQ(one.LiveCount(), other.LiveCount()) << "same seed, same particles";
    EXPECT_GT(one.LiveCount(), 0);
    EXPECT_LT(one.LiveCount(), 20) << "the shorter-lived ones are gone after 0.6 s";
    EXPECT_EQ(Random::Shared().NextRaw(), expected) << "the game's generator was not drawn from";

    auto& shake = camera.Owner().AddBehaviour<CameraShake>();
    const Vec3 before = camera.ScreenToWorld({100, 200});
    shake.Shake(12.0f, 0.5f);
    loop.RunFrame(1.0 / 60);
    EXPECT_NE(camera.DrawOffset().x, 0.0f);
    const Vec3 during = camera.ScreenToWorld({100, 200});
    EXPECT_EQ(before.x, during.x) << "a touch lands where it did before the shake";
    EXPECT_EQ(before.y, during.y);
    // 40 frames of 1/60 s make 0.67 s, past the 0.5 s shake; the offset must then be exactly 0,
    // not merely small.
    for (int i = 0; i < 40; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_FALSE(shake.Shaking());
    EXPECT_EQ(camera.DrawOffset().x, 0.0f);
    EXPECT_EQ(camera.DrawOffset().y, 0.0f);
}

// A recorded frame made again from its SDL calls alone gives the same pixels: the same textures,
// sizes, turns, tints, blend modes, clips and order (the floor the drawing benchmark measures by).
TEST_F(ArtTest, ARecordedFrameReplayedBareLooksTheSame) {
    auto small = RenderDevice::CreateOffscreen(120, 80);
    const auto square = ArtLibrary::Get("Art/Square");
    const auto half = ArtLibrary::Get("Art/Half");
    const auto draw = [&] {
        small->Clear({20, 30, 40, 255});
        small->FillRect({5, 5}, 50, 30, {200, 200, 0, 128});  // see-through: a panel texture
        small->FillPolygon({{60, 10}, {110, 10}, {85, 50}}, {0, 0, 255, 255});
        small->SetClip({0, 0}, 70, 80);
        ArtPlacement turned{{40, 50}, 30, 20, 30.0f, {255, 128, 128, 200}};
        small->DrawArt(*square, turned);
        small->ClearClip();
        ArtPlacement light{{80, 55}, 40, 20, 90.0f, {255, 255, 255, 255}, BlendMode::Additive};
        small->DrawArt(*half, light);
    };
    draw();
    const std::size_t calls = [&] {
        small->StartRecording();
        draw();
        return small->StopRecording();
    }();
    EXPECT_GE(calls, 7u);
    std::vector<Rgba8> drawn;
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 120; x += 3) drawn.push_back(small->ReadPixel(x, y));
    small->Clear({0, 0, 0, 255});
    small->ReplayRecording();
    std::size_t index = 0;
    for (int y = 0; y < 80; y += 3) {
        for (int x = 0; x < 120; x += 3) {
            const Rgba8 replayed = small->ReadPixel(x, y);
            const Rgba8 expected = drawn[index++];
            ASSERT_EQ(replayed, expected) << "at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace engine
