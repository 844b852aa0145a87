/*
 * Edits RGBA rasters of four bytes a pixel. RenderDevice turns first, then whitens, then colours,
 * so a silhouette takes the colour instead of losing it.
 */
#include "engine/render/RasterEdits.h"

#include <cstring>

namespace engine {

RasterImage Turned(const RasterImage& image, int quarterTurns) {
    // Brings negative turns into 0 to 3: -1 becomes 3.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) return image;
    const int w = image.width;
    const int h = image.height;
    RasterImage turned;
    turned.width = turns == 2 ? w : h;
    turned.height = turns == 2 ? h : w;
    turned.rgba.resize(image.rgba.size());
    // Walks the target so that each of its pixels is filled once. For one turn of a 3 x 2 image,
    // target (1, 0) reads source (0, 0): the top-left corner moves to the top right.
    for (int y = 0; y < turned.height; ++y) {
        for (int x = 0; x < turned.width; ++x) {
            // The source pixel that lands on (x, y).
            const int sx = turns == 1 ? y : turns == 2 ? w - 1 - x : w - 1 - y;
            const int sy = turns == 1 ? h - 1 - x : turns == 2 ? h - 1 - y : x;
            const auto to = static_cast<std::size_t>(y * turned.width + x) * 4;
            const auto from = static_cast<std::size_t>(sy * w + sx) * 4;
            std::memcpy(&turned.rgba[to], &image.rgba[from], 4);
        }
    }
    return turned;
}

// Rounds down: 200 times 128 over 255 gives 100. Alpha is left alone.
void MultiplyColour(RasterImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (red == 255 && green == 255 && blue == 255) return;
    const unsigned channels[3] = {red, green, blue};
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            image.rgba[i + c] = static_cast<std::uint8_t>(image.rgba[i + c] * channels[c] / 255);
    }
}

void MakeSilhouette(RasterImage& image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
}

}  // namespace engine
