/*
 * Reads and writes PNG files as plain RGBA byte arrays, shrinks them, and measures how far two of
 * them are apart. ByteAt fixes the memory layout (row by row, four bytes a pixel) for the code
 * that addresses pixels by x and y. Compare gathers the counts, Matches turns them into a verdict,
 * and DifferenceReport draws the same per-pixel test as a picture, so a report should get the
 * tolerance its comparison had.
 */
#include "tests/visual/ImageCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "tests/engine/render/SavedPng.h"

namespace game::visual {

std::optional<Image> LoadPng(const std::string& path) {
    std::optional<engine::testing::SavedPng> png = engine::testing::SavedPng::Read(path);
    if (!png) return std::nullopt;
    return Image{png->width, png->height, std::move(png->rgba)};
}

void SavePng(const Image& image, const std::string& path) {
    // The surface borrows the image's bytes instead of copying them, so the image has to outlive
    // it. SDL wants a non-const pointer, hence the cast. RGBA32 names the byte order in memory,
    // whatever the machine's endianness.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) throw std::runtime_error(std::string("Cannot make an image: ") + SDL_GetError());
    // The result is held so that the surface is freed before a failure throws.
    const int failed = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (failed != 0) throw std::runtime_error("Cannot write " + path + ": " + IMG_GetError());
}

// In an image 270 wide, channel 3 of pixel (2, 1) is at (1 * 270 + 2) * 4 + 3 = 1091. Nothing is
// checked against the bounds; callers keep x, y and c in range.
std::size_t ByteAt(const Image& image, int x, int y, int c) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
            static_cast<std::size_t>(x)) *
               4 +
           static_cast<std::size_t>(c);
}

Image Downscale(const Image& image, int factor) {
    // Division rounds down, so a rest that fills no whole block is left out: width 5 by factor 2
    // gives 2, and column 4 is not read. The factor must be at least 1.
    Image small{image.width / factor, image.height / factor, {}};
    small.rgba.resize(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height) * 4);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx)
                        sum += image.rgba[ByteAt(image, x * factor + dx, y * factor + dy, c)];
                }
                // The mean is cut, not rounded: 10, 11, 11 and 11 sum to 43 and give 10.
                small.rgba[ByteAt(small, x, y, c)] = static_cast<std::uint8_t>(sum / (factor * factor));
            }
        }
    }
    return small;
}

namespace {

// Takes a pixel's number, not its byte offset. The worst channel decides, alpha included: (10, 20,
// 30, 255) against (10, 50, 28, 255) gives 30.
int PixelDifference(const Image& a, const Image& b, std::size_t pixel) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c)
        largest = std::max(largest, std::abs(int(a.rgba[pixel * 4 + c]) - int(b.rgba[pixel * 4 + c])));
    return largest;
}

}  // namespace

Comparison Compare(const Image& actual, const Image& reference, int tolerance) {
    Comparison result;
    result.sameSize = actual.width == reference.width && actual.height == reference.height;
    // With unlike sizes a pixel number means different places in the two images, so nothing is
    // counted and `differing` stays 0.
    if (!result.sameSize) return result;
    const std::size_t pixels =
        static_cast<std::size_t>(actual.width) * static_cast<std::size_t>(actual.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const int difference = PixelDifference(actual, reference, i);
        result.largestChannelDifference = std::max(result.largestChannelDifference, difference);
        // A difference equal to the tolerance still passes: at 24, 24 is not counted and 25 is.
        if (difference > tolerance) ++result.differing;
    }
    return result;
}

bool Matches(const Comparison& comparison) {
    // The size has to be asked too, because a comparison of unlike sizes also reports 0 differing
    // pixels.
    return comparison.sameSize && comparison.differing <= kAllowedDifferingPixels;
}

Image DifferenceReport(const Image& actual, const Image& reference, int tolerance) {
    // Each of the three panels is as large as the larger image in both directions, so unlike sizes
    // still fit; what an image does not cover stays transparent black.
    const int width = std::max(actual.width, reference.width);
    const int height = std::max(actual.height, reference.height);
    Image report{width * 3, height, {}};
    report.rgba.assign(static_cast<std::size_t>(report.width) * static_cast<std::size_t>(height) * 4, 0);
    const auto put = [&](int x, int y, const std::uint8_t* rgba) {
        std::copy(rgba, rgba + 4, report.rgba.begin() + static_cast<std::ptrdiff_t>(ByteAt(report, x, y)));
    };
    const auto blit = [&](const Image& image, int left) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) put(left + x, y, &image.rgba[ByteAt(image, x, y)]);
        }
    };
    blit(actual, 0);
    blit(reference, width);
    const bool comparable = actual.width == reference.width && actual.height == reference.height;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const std::size_t pixel = ByteAt(reference, x, y) / 4;
            std::uint8_t shown[4];
            // `comparable` comes first, since with unlike sizes the same number could lie outside
            // `actual`. The third panel then shows just the faded reference.
            if (comparable && PixelDifference(actual, reference, pixel) > tolerance) {
                shown[0] = 255, shown[1] = 0, shown[2] = 0, shown[3] = 255;
            } else {
                // A quarter of the brightness, 200 becoming 50, lets full red stand out.
                for (std::size_t c = 0; c < 3; ++c)
                    shown[c] = static_cast<std::uint8_t>(reference.rgba[pixel * 4 + c] / 4);
                shown[3] = 255;
            }
            put(2 * width + x, y, shown);
        }
    }
    return report;
}

}  // namespace game::visual
