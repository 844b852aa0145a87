#pragma once
// Comparing a rendered frame with a reference image: both are brought to the same small size (a
// box filter halves the frame), then a pixel differs when one of its channels is off by more than
// the tolerance. Anti-aliasing and rasterization noise stay under the tolerance or touch a few
// pixels; a sprite in the wrong place changes hundreds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::visual {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel
};

// Where channel c of pixel (x, y) is in `rgba`.
std::size_t ByteAt(const Image& image, int x, int y, int c = 0);

// nullopt when the file is missing or not an image.
std::optional<Image> LoadPng(const std::string& path);
// Throws std::runtime_error when the file cannot be written.
void SavePng(const Image& image, const std::string& path);
// Each output pixel is the mean of a factor x factor block.
Image Downscale(const Image& image, int factor);

struct Comparison {
    bool sameSize = false;
    int differing = 0;  // pixels beyond the tolerance
    int largestChannelDifference = 0;
};

inline constexpr int kChannelTolerance = 24;
// Pixels beyond the tolerance a frame may have (of 270 x 480) and still match.
inline constexpr int kAllowedDifferingPixels = 40;

Comparison Compare(const Image& actual, const Image& reference, int tolerance = kChannelTolerance);
bool Matches(const Comparison& comparison);
// The report of a failed check: actual, reference, and the differing pixels in red over a faded
// copy of the reference, side by side.
Image DifferenceReport(const Image& actual, const Image& reference, int tolerance = kChannelTolerance);

}  // namespace game::visual
