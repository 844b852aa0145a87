// The browser build draws every size of a drawing from one larger raster: what it scales must keep
// colours, edges and sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/RasterResample.h"

namespace {

engine::RasterImage Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                           std::uint8_t a) {
    engine::RasterImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

const std::uint8_t* Pixel(const engine::RasterImage& image, int x, int y) {
    return &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
}

TEST(RasterResampleTest, AnEvenColourStaysItsColourAtEverySize) {
    const auto source = Filled(128, 96, 200, 120, 40, 255);
    for (const auto& [w, h] : {std::pair{64, 48}, {37, 11}, {1, 1}, {128, 96}, {300, 200}}) {
        const auto scaled = engine::Resampled(source, w, h);
        ASSERT_EQ(scaled.width, w);
        ASSERT_EQ(scaled.height, h);
        ASSERT_EQ(scaled.rgba.size(), static_cast<std::size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = Pixel(scaled, x, y);
                EXPECT_EQ(p[0], 200);
                EXPECT_EQ(p[1], 120);
                EXPECT_EQ(p[2], 40);
                EXPECT_EQ(p[3], 255);
            }
        }
    }
}

TEST(RasterResampleTest, ShrinkingAveragesWhatEachPixelCovers) {
    // Columns alternate white and black: halved, every pixel is the grey between them.
    engine::RasterImage stripes = Filled(8, 2, 0, 0, 0, 255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; x += 2) {
            auto* p = &stripes.rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
        }
    const auto halved = engine::Resampled(stripes, 4, 1);
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(Pixel(halved, x, 0)[0], 128, 1);
}

TEST(RasterResampleTest, SeeThroughNeighboursDoNotDarkenAnEdge) {
    // Half red and opaque, half fully transparent black: the mixed pixel is half see-through red.
    engine::RasterImage edge = Filled(2, 1, 0, 0, 0, 0);
    edge.rgba[0] = 255;
    edge.rgba[3] = 255;
    const auto one = engine::Resampled(edge, 1, 1);
    EXPECT_EQ(Pixel(one, 0, 0)[0], 255);
    EXPECT_NEAR(Pixel(one, 0, 0)[3], 128, 1);
}

TEST(RasterResampleTest, ZeroOrNegativeSizesGiveOnePixel) {
    const auto scaled = engine::Resampled(Filled(4, 4, 1, 2, 3, 4), 0, -5);
    EXPECT_EQ(scaled.width, 1);
    EXPECT_EQ(scaled.height, 1);
}

}  // namespace
