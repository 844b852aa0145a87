#include "engine/render/RasterResample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

// One output pixel of one axis: the source pixels it reads and each one's weight.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// The taps of an axis of `from` pixels scaled to `to`.
std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Tap& tap = taps[static_cast<std::size_t>(i)];
        if (scale > 1.0) {
            // The source span [i * scale, (i + 1) * scale) with its partly covered end pixels.
            const double begin = i * scale;
            const double end = std::min<double>(from, (i + 1) * scale);
            tap.first = static_cast<int>(std::floor(begin));
            for (int s = tap.first; s < end; ++s) {
                const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
                tap.weights.push_back(static_cast<float>(covered / scale));
            }
        } else {
            // The pixel centre's place in the source, between two source centres.
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(from - 1));
            tap.first = static_cast<int>(std::floor(centre));
            const auto fraction = static_cast<float>(centre - tap.first);
            tap.weights.push_back(1.0f - fraction);
            if (tap.first + 1 < from) tap.weights.push_back(fraction);
        }
    }
    return taps;
}

// Straight RGBA bytes as premultiplied floats (alpha kept 0 to 255).
std::vector<float> Premultiplied(const RasterImage& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    std::vector<float> out(pixels * 4);
    for (std::size_t p = 0; p < pixels; ++p) {
        const float alpha = image.rgba[p * 4 + 3] / 255.0f;
        for (std::size_t c = 0; c < 3; ++c) out[p * 4 + c] = image.rgba[p * 4 + c] * alpha;
        out[p * 4 + 3] = static_cast<float>(image.rgba[p * 4 + 3]);
    }
    return out;
}

// One axis of a row-major image scaled: across rows (each of `lines` rows of `sourceWidth` pixels
// becomes a row of taps.size() pixels) or down columns (the image `lines` pixels wide keeps its width
// and gets taps.size() rows).
std::vector<float> ScaledAxis(const std::vector<float>& source, const std::vector<Tap>& taps,
                              std::size_t lines, bool acrossRows, std::size_t sourceWidth) {
    const std::size_t count = taps.size();
    std::vector<float> out(count * lines * 4, 0.0f);
    for (std::size_t line = 0; line < lines; ++line) {
        for (std::size_t i = 0; i < count; ++i) {
            const Tap& tap = taps[i];
            float* target = acrossRows ? &out[(line * count + i) * 4] : &out[(i * lines + line) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const std::size_t at = static_cast<std::size_t>(tap.first) + k;
                const float* from =
                    acrossRows ? &source[(line * sourceWidth + at) * 4] : &source[(at * lines + line) * 4];
                for (std::size_t c = 0; c < 4; ++c) target[c] += from[c] * tap.weights[k];
            }
        }
    }
    return out;
}

// Premultiplied floats back to straight RGBA bytes.
void WriteStraight(const std::vector<float>& pixels, RasterImage& out) {
    for (std::size_t p = 0; p * 4 < pixels.size(); ++p) {
        std::uint8_t* target = &out.rgba[p * 4];
        const float alpha = std::clamp(pixels[p * 4 + 3], 0.0f, 255.0f);
        target[3] = static_cast<std::uint8_t>(std::lround(alpha));
        if (target[3] == 0) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            target[c] = static_cast<std::uint8_t>(
                std::lround(std::clamp(pixels[p * 4 + c] * 255.0f / alpha, 0.0f, 255.0f)));
        }
    }
}

}  // namespace

RasterImage Resampled(const RasterImage& image, int width, int height) {
    RasterImage out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    if (image.width < 1 || image.height < 1) return out;
    if (image.width == out.width && image.height == out.height) return image;
    // Rows scaled first, then columns.
    const std::vector<float> rows =
        ScaledAxis(Premultiplied(image), Taps(image.width, out.width), static_cast<std::size_t>(image.height),
                   true, static_cast<std::size_t>(image.width));
    WriteStraight(ScaledAxis(rows, Taps(image.height, out.height), static_cast<std::size_t>(out.width), false,
                             static_cast<std::size_t>(out.width)),
                  out);
    return out;
}

}  // namespace engine
