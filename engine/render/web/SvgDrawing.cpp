// The browser build has no librsvg: each drawing was rasterized at build time by the desktop's
// librsvg (scripts/web/pack_resources.sh) at twice its size, beside it as "<name>.svg@2x.png", and
// every size the game asks for is scaled from that raster.
#include "engine/render/SvgDrawing.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/RasterResample.h"

namespace engine {

namespace {

constexpr int kRasterScale = 2;

}  // namespace

struct SvgDrawing::Handle {
    RasterImage raster;
};

void SvgDrawing::HandleDeleter::operator()(Handle* handle) const { delete handle; }

std::filesystem::path SvgDrawing::StoredFile(const std::filesystem::path& file) {
    return file.string() + "@" + std::to_string(kRasterScale) + "x.png";
}

std::shared_ptr<const SvgDrawing> SvgDrawing::Load(const std::filesystem::path& file) {
    const std::string rasterPath = StoredFile(file).string();
    SDL_Surface* loaded = IMG_Load(rasterPath.c_str());
    if (loaded == nullptr)
        FailToLoad(file, std::string("its raster ") + rasterPath + " cannot be read: " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) FailToLoad(file, std::string("its raster cannot be converted: ") + SDL_GetError());
    HandlePtr handle(new Handle());
    RasterImage& raster = handle->raster;
    raster.width = rgba->w;
    raster.height = rgba->h;
    raster.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            raster.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    const float width = static_cast<float>(raster.width) / kRasterScale;
    const float height = static_cast<float>(raster.height) / kRasterScale;
    return std::shared_ptr<const SvgDrawing>(new SvgDrawing(file, std::move(handle), width, height));
}

RasterImage SvgDrawing::Rasterize(int width, int height) const {
    return Resampled(m_handle->raster, width, height);
}

}  // namespace engine
