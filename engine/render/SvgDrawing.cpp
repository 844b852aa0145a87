// What every platform's drawing shares: its serial number and how a failed load is reported. How a
// drawing is read and rasterized is the platform's (desktop/, web/).
#include "engine/render/SvgDrawing.h"

namespace engine {

SvgDrawing::SvgDrawing(std::filesystem::path file, HandlePtr handle, float width, float height)
    : m_file(std::move(file)), m_handle(std::move(handle)), m_width(width), m_height(height) {
    static std::uint64_t next = 0;
    m_serial = ++next;
}

// Defined here because destroying the unique_ptr needs the full Handle type, which the header only
// declares.
SvgDrawing::~SvgDrawing() = default;

void SvgDrawing::FailToLoad(const std::filesystem::path& file, const std::string& reason) {
    throw ArtLoadError("Cannot load the drawing " + file.string() + ": " + reason);
}

}  // namespace engine
