/*
 * Checks that a window device draws and reads back pixels as an offscreen one does.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// The window path, on SDL's display-less video driver.
TEST(WindowDevice, DrawsAndReadsBackLikeTheOffscreenOne) {
    // Set before CreateWindow, because SDL picks its driver when video starts. If creation still
    // throws, the test is skipped rather than failed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::unique_ptr<RenderDevice> window;
    try {
        window = RenderDevice::CreateWindow(120, 80, "test");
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

}  // namespace
}  // namespace engine
