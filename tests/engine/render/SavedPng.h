/*
 * Loads an image file through SDL_image, converts it to one fixed pixel format and copies it out,
 * so tests can compare single pixels with the colours they drew.
 */
#pragma once
// A PNG file a test had written, read back as RGBA pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine::testing {

struct SavedPng {
    int width = 0;
    int height = 0;
    // Four bytes a pixel, rows from the top with no padding between them; At relies on this.
    std::vector<std::uint8_t> rgba;

    // Nothing when the file cannot be read as an image.
    static std::optional<SavedPng> Read(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) return std::nullopt;
        // RGBA32 means the bytes lie as r, g, b, a in memory on either byte order.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (converted == nullptr) return std::nullopt;
        SavedPng png{converted->w, converted->h, {}};
        const auto* pixels = static_cast<const std::uint8_t*>(converted->pixels);
        for (int y = 0; y < png.height; ++y) {
            // Rows are stepped by pitch, which may be larger than width * 4.
            const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * converted->pitch;
            png.rgba.insert(png.rgba.end(), row, row + static_cast<std::ptrdiff_t>(png.width) * 4);
        }
        SDL_FreeSurface(converted);
        return png;
    }

    // The point must lie inside the image. With a width of 120, (12, 12) starts at byte (12 * 120
    // + 12) * 4 = 5808.
    Rgba8 At(int x, int y) const {
        const std::uint8_t* p =
            rgba.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
};

}  // namespace engine::testing
