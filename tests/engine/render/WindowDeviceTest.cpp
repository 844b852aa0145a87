#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/SavedPng.h"

namespace engine {
namespace {

// A window on SDL's display-less video driver. Asked for by name in the environment: a window is
// refused without a display unless a driver is named there.
std::unique_ptr<RenderDevice> DummyWindow(int width, int height) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    return RenderDevice::CreateWindow(width, height, "test");
}

// The window path, on SDL's display-less video driver.
TEST(WindowDevice, DrawsAndReadsBackLikeTheOffscreenOne) {
    std::unique_ptr<RenderDevice> window;
    try {
        window = DummyWindow(120, 80);
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no video driver: " << error.what();
    }
    EXPECT_FALSE(window->IsOffscreen());
    EXPECT_EQ(window->Width(), 120);
    window->Clear({0, 0, 0, 255});
    window->FillRect({10, 10}, 20, 20, {0, 255, 0, 255});
    EXPECT_EQ(window->ReadPixel(15, 15), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(window->ReadPixel(50, 50), (Rgba8{0, 0, 0, 255}));
    window->Present();
}

// A window shown larger than its logical screen (a high-DPI phone, a maximised window) is saved at
// the logical size, whole, with what was drawn where it was drawn.
TEST(WindowDevice, SavesAFrameShownAtMorePixelsAtItsLogicalSize) {
    std::unique_ptr<RenderDevice> window;
    try {
        window = DummyWindow(120, 80);
    } catch (const std::exception& error) {
        GTEST_SKIP() << "no video driver: " << error.what();
    }
    // The device keeps its window to itself; the newest window SDL knows is this one.
    SDL_Window* sdlWindow = nullptr;
    for (Uint32 id = 1; id < 256; ++id) {
        if (SDL_Window* found = SDL_GetWindowFromID(id)) sdlWindow = found;
    }
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 240, 160);
    SDL_PumpEvents();
    ASSERT_FLOAT_EQ(window->PixelScale(), 2.0f);

    window->Clear({0, 0, 0, 255});
    window->FillRect({10, 10}, 20, 20, {0, 255, 0, 255});
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "scaled-window.png";
    window->SavePng(file.string());
    const auto saved = testing::SavedPng::Read(file.string());
    ASSERT_TRUE(saved) << IMG_GetError();
    EXPECT_EQ(saved->width, 120);
    EXPECT_EQ(saved->height, 80);
    const auto at = [&saved](int x, int y) { return saved->At(x, y); };
    // The square covers 10 to 30 on the screen, 20 to 60 of the window's pixels.
    EXPECT_EQ(at(12, 12), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(at(28, 28), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(at(35, 35), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(at(115, 75), (Rgba8{0, 0, 0, 255}));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
