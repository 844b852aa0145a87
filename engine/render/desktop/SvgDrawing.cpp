/*
 * Parses an SVG with librsvg and rasterizes it through cairo. Load works in a fixed order: read
 * the bytes, check their work bound, parse, settle a size, then rasterize once as a trial.
 * Rasterize relies on that size to scale the drawing, and converts cairo's pixels into the layout
 * RasterImage promises.
 */
#include "engine/render/SvgDrawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/render/SvgWorkBound.h"

namespace engine {

struct SvgDrawing::Handle {
    RsvgHandle* rsvg = nullptr;
    // The pointer is still null when parsing failed, as Load makes the Handle first, and
    // g_object_unref does not accept null.
    ~Handle() {
        if (rsvg != nullptr) g_object_unref(rsvg);
    }
};

void SvgDrawing::HandleDeleter::operator()(Handle* handle) const { delete handle; }

namespace {

// The size of the drawing made at load, its longer side in pixels.
constexpr double kLoadCheckPixels = 32.0;

// Takes over the error: the text is copied before the free, and the caller must not use the
// pointer afterwards.
std::string TakeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return message;
}

}  // namespace

std::filesystem::path SvgDrawing::StoredFile(const std::filesystem::path& file) { return file; }

std::shared_ptr<const SvgDrawing> SvgDrawing::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) FailToLoad(file, "no such file or it cannot be read");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) FailToLoad(file, "the file is empty");
    if (auto tooCostly = SvgBeyondWorkBound(bytes)) FailToLoad(file, *tooCostly);

    HandlePtr handle(new Handle());
    GError* error = nullptr;
    handle->rsvg =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (handle->rsvg == nullptr) FailToLoad(file, TakeMessage(error));

    gdouble width = 0.0;
    gdouble height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle->rsvg, &width, &height)) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength w{};
        RsvgLength h{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle->rsvg, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                             &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes; the fit
    // below and Rasterize divide by them.
    if (!(width > 0.0) || !(height > 0.0))
        FailToLoad(file, "the drawing has no size (give it a width, height or viewBox)");
    std::shared_ptr<const SvgDrawing> drawing(
        new SvgDrawing(file, std::move(handle), static_cast<float>(width), static_cast<float>(height)));
    // Drawn once now, small: a drawing that parses but cannot be drawn is refused here, with its
    // name, not found out when a frame first draws it.
    const double fit = kLoadCheckPixels / std::max(width, height);
    // The longer side becomes 32 pixels: 256 x 64 gives a fit of 0.125 and a 32 x 8 trial.
    // Rounding up keeps a very thin drawing at least one pixel wide. The image is dropped; only a
    // throw matters.
    drawing->Rasterize(static_cast<int>(std::ceil(width * fit)), static_cast<int>(std::ceil(height * fit)));
    return drawing;
}

RasterImage SvgDrawing::Rasterize(int width, int height) const {
    RasterImage image;
    image.width = std::max(width, 1);
    image.height = std::max(height, 1);
    // Widened to 64 bits before multiplying, as the product of two large ints could overflow and
    // miss the limit.
    if (static_cast<std::int64_t>(image.width) * image.height > kMaxRasterPixels) {
        throw ArtLoadError("Cannot draw the drawing " + m_file.string() + " at " +
                           std::to_string(image.width) + "x" + std::to_string(image.height) +
                           " pixels: more than a drawing is drawn at");
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    // The drawing is stretched to the target, as a sprite of another aspect is.
    cairo_scale(cr, image.width / static_cast<double>(m_width), image.height / static_cast<double>(m_height));
    // The viewport stays in the drawing's own units because the scale above already maps them to
    // pixels: a 64 x 32 drawing at 128 x 128 is scaled by 2 and 4.
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(m_handle->rsvg, cr, &viewport, &error) != FALSE;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The surface is a raw pointer and FailToLoad throws, so it is released first.
    if (!drawn) {
        cairo_surface_destroy(surface);
        FailToLoad(m_file, TakeMessage(error));
    }

    // Cairo keeps premultiplied native-endian ARGB words; sprites want straight RGBA bytes.
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so each one is found by the stride and not by width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x, out += 4) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication with rounding: alpha 128 and a stored 64 give (16320 +
            // 64) / 128 = 128. Alpha 0 is handled above because it would divide by zero here.
            const auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((argb >> 16) & 0xff);
            out[1] = straight((argb >> 8) & 0xff);
            out[2] = straight(argb & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace engine
