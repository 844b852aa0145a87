// Drawings: any text loads as a drawing or is refused with ArtLoadError, without a crash, a
// sanitizer report or work beyond the bound; what loads rasterizes at a few sizes, with its pixels
// all there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SvgDrawing.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = fuzz::TakeChoice(data, size);
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("svg_fuzz_" + std::to_string(::getpid()) + ".svg");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const auto drawing = engine::SvgDrawing::Load(file);
        const int width = 1 + choice % 64;
        const int height = 1 + (choice / 64) * 21;
        const engine::RasterImage image = drawing->Rasterize(width, height);
        if (image.width != width || image.height != height ||
            image.rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
            std::abort();
    } catch (const engine::ArtLoadError&) {
    }
    return 0;
}
