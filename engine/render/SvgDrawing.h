#pragma once
// One SVG drawing, parsed once and rasterized on demand at any pixel size (librsvg over cairo).
// librsvg and cairo stay in the .cpp.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A drawing that cannot be read or parsed; what() names the file and the reason.
class ArtLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pixels top row first, 4 bytes each in R, G, B, A order, not premultiplied.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The most pixels one rasterization makes (a 4096 x 4096 image).
inline constexpr std::int64_t kMaxRasterPixels = std::int64_t{4096} * 4096;

class SvgDrawing {
public:
    // Throws ArtLoadError for a missing, unreadable or malformed file, for one beyond the work a
    // drawing may take (see SvgWorkBound.h), and for one that cannot be drawn: it is drawn once,
    // small, before it is handed out.
    static std::shared_ptr<const SvgDrawing> Load(const std::filesystem::path& file);
    // The file Load reads for the drawing `file`: the SVG itself, or in the browser build the raster
    // made from it at build time.
    static std::filesystem::path StoredFile(const std::filesystem::path& file);
    ~SvgDrawing();
    SvgDrawing(const SvgDrawing&) = delete;
    SvgDrawing& operator=(const SvgDrawing&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    // The drawing's own size in CSS pixels (its width/height, else its view box).
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    // Unique among all drawings loaded in this run (texture caches key on it).
    std::uint64_t Serial() const { return m_serial; }
    // The whole drawing stretched to width x height pixels (each at least 1). Throws ArtLoadError
    // when it cannot be drawn, or at more than kMaxRasterPixels.
    RasterImage Rasterize(int width, int height) const;

private:
    // What the platform reads a drawing into (librsvg's handle, or a raster made at build time); each
    // platform's source defines it and how it is let go.
    struct Handle;
    struct HandleDeleter {
        void operator()(Handle* handle) const;
    };
    using HandlePtr = std::unique_ptr<Handle, HandleDeleter>;
    SvgDrawing(std::filesystem::path file, HandlePtr handle, float width, float height);
    [[noreturn]] static void FailToLoad(const std::filesystem::path& file, const std::string& reason);

    std::filesystem::path m_file;
    HandlePtr m_handle;
    float m_width;
    float m_height;
    std::uint64_t m_serial;
};

}  // namespace engine
