#pragma once
// Edits made to a rasterized drawing once, before it becomes a texture, so that drawing it each
// frame needs no turning or colouring.
#include <cstdint>

#include "engine/render/SvgDrawing.h"

namespace engine {

// The raster turned clockwise (as on screen) by a number of quarter turns (taken modulo 4).
RasterImage Turned(const RasterImage& image, int quarterTurns);

// Every pixel's red, green and blue multiplied by the colour's (255 keeps a channel as it is).
void MultiplyColour(RasterImage& image, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Every pixel white, its transparency kept: the drawing's shape only.
void MakeSilhouette(RasterImage& image);

}  // namespace engine
