#pragma once
// A raster scaled to another pixel size: the browser build rasterizes each drawing once, larger
// than it is drawn, and takes every size it needs from that one raster.
#include "engine/render/SvgDrawing.h"

namespace engine {

// `image` scaled to width x height (each at least 1). Shrinking averages the source pixels each
// target pixel covers; growing interpolates between the nearest four. Colours are weighted by
// their opacity, so a see-through neighbour never darkens an edge.
RasterImage Resampled(const RasterImage& image, int width, int height);

}  // namespace engine
