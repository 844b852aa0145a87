#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

#include "engine/platform/FileReplace.h"
#include "engine/platform/Log.h"
#include "engine/render/RasterEdits.h"
#include "engine/render/SvgDrawing.h"
#include "engine/render/detail/SdlCallRecording.h"

namespace engine {

namespace {

// Rendered text lines are cached; a frame rarely shows more than a few dozen different ones.
constexpr std::size_t kTextCacheLimit = 256;
// Rasterized drawings: every unit kind at a size or two, and the sizes a growing stone passes through.
constexpr std::size_t kArtCacheLimit = 1024;
// Translucent rectangles drawn by the software renderer as textures (panels, bars).
constexpr std::size_t kPanelCacheLimit = 64;
#ifndef __EMSCRIPTEN__
// Room left for the window's title bar when the window is sized to the desktop.
constexpr int kWindowFrameAllowance = 48;
#endif

// The pixel size a drawing is rasterized at. Above a few pixels it is rounded to an even number so
// that something slowly growing re-rasterizes every other pixel, not every frame.
int ArtPixels(float pixels) {
    // Bounded before rounding: a drawing scaled past any screen is refused by its rasterizer.
    const float bounded = pixels < 1.0e6f ? pixels : 1.0e6f;
    const int exact = std::max(1, static_cast<int>(std::lround(bounded)));
    return exact <= 24 ? exact : (exact + 1) / 2 * 2;
}

SDL_Color ToSdl(Rgba8 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

std::uint32_t Packed(Rgba8 c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// Clockwise quarter turns when the angle is one within a hundredth of a degree (0 to 3), else -1.
int QuarterTurns(float angleDegrees) {
    const float turns = angleDegrees / 90.0f;
    const float nearest = std::round(turns);
    if (std::abs(turns - nearest) * 90.0f >= 0.01f) return -1;
    return ((static_cast<int>(nearest) % 4) + 4) % 4;
}

SDL_Vertex Vertex(ScreenPoint p, Rgba8 c) {
    SDL_Vertex v{};
    v.position = SDL_FPoint{p.x, p.y};
    v.color = ToSdl(c);
    return v;
}

[[noreturn]] void ThrowSdl(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

struct RenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Renderer* renderer = nullptr;
    int width = 0;
    int height = 0;
    bool ownsVideo = false;
    bool ttfStarted = false;
    std::string fontPath;
    bool fontMissingLogged = false;
    std::map<int, TTF_Font*> fonts;
    using TextKey = std::tuple<std::string, int, std::uint32_t>;
    std::map<TextKey, SDL_Texture*> texts;
    std::map<std::string, SDL_Texture*> images;
    std::set<std::string> failedImages;
    // The drawing, its pixel size, silhouette, quarter turns and the colour multiplied into it.
    using ArtKey = std::tuple<std::uint64_t, int, int, bool, int, std::uint32_t>;
    std::map<ArtKey, SDL_Texture*> art;
    // Rasterizations that failed, and the drawings whose failure was logged.
    std::set<ArtKey> failedArt;
    std::set<std::uint64_t> failedDrawings;
    using PanelKey = std::tuple<int, int, std::uint32_t>;
    std::map<PanelKey, SDL_Texture*> panels;
    // SDL's software renderer blends a filled rectangle pixel by pixel, well over twice as slowly as
    // it blends a texture.
    bool software = false;
    // Rasterized drawings without a single see-through pixel: copied without blending.
    std::set<SDL_Texture*> opaqueArt;
    // The calls kept while recording (StartRecording); nullopt when not recording.
    std::optional<detail::SdlCallRecording> recording;
    detail::SdlCallRecording recorded;

    ~Impl() {
        for (auto& [key, texture] : texts) SDL_DestroyTexture(texture);
        for (auto& [key, texture] : images) SDL_DestroyTexture(texture);
        for (auto& [key, texture] : art) SDL_DestroyTexture(texture);
        for (auto& [key, texture] : panels) SDL_DestroyTexture(texture);
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (ttfStarted) TTF_Quit();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    TTF_Font* Font(int pixelSize) {
        if (auto it = fonts.find(pixelSize); it != fonts.end()) return it->second;
        if (!ttfStarted) {
            if (TTF_Init() != 0) ThrowSdl("Cannot start the text renderer");
            ttfStarted = true;
            fontPath = DefaultFontPath();
        }
        TTF_Font* font = fontPath.empty() ? nullptr : TTF_OpenFont(fontPath.c_str(), pixelSize);
        if (font == nullptr) {
            if (!fontMissingLogged) {
                Log::Error("No text font could be opened (" + fontPath + "); text is not drawn");
                fontMissingLogged = true;
            }
            return nullptr;
        }
        fonts[pixelSize] = font;
        return font;
    }

    SDL_Texture* TextTexture(const std::string& text, int pixelSize, Rgba8 colour) {
        TextKey key{text, pixelSize, Packed(colour)};
        if (auto it = texts.find(key); it != texts.end()) return it->second;
        TTF_Font* font = Font(pixelSize);
        if (font == nullptr) return nullptr;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(colour));
        if (rendered == nullptr) return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rendered);
        SDL_FreeSurface(rendered);
        if (texture == nullptr) return nullptr;
        if (texts.size() >= kTextCacheLimit) {
            for (auto& [oldKey, oldTexture] : texts) SDL_DestroyTexture(oldTexture);
            texts.clear();
        }
        texts[key] = texture;
        return texture;
    }

    SDL_Texture* Image(const std::string& path) {
        if (auto it = images.find(path); it != images.end()) return it->second;
        if (failedImages.contains(path)) return nullptr;
        SDL_Texture* texture = IMG_LoadTexture(renderer, path.c_str());
        if (texture == nullptr) {
            Log::Error("Cannot load image " + path + ": " + IMG_GetError());
            failedImages.insert(path);
            return nullptr;
        }
        images[path] = texture;
        return texture;
    }

    SDL_Texture* ArtTexture(const SvgDrawing& drawing, int pixelWidth, int pixelHeight, bool silhouette,
                            int turns, Rgba8 colour) {
        colour.a = 255;
        const ArtKey key{drawing.Serial(), pixelWidth, pixelHeight, silhouette, turns, Packed(colour)};
        if (auto it = art.find(key); it != art.end()) return it->second;
        if (failedArt.contains(key)) return nullptr;
        RasterImage image;
        try {
            image = Turned(drawing.Rasterize(pixelWidth, pixelHeight), turns);
        } catch (const ArtLoadError& failure) {
            // Remembered: a drawing that cannot be drawn costs its failure once, not at every frame.
            failedArt.insert(key);
            if (failedDrawings.insert(drawing.Serial()).second)
                Log::Error(std::string(failure.what()) + "; it is not drawn");
            return nullptr;
        }
        if (silhouette) MakeSilhouette(image);
        MultiplyColour(image, colour.r, colour.g, colour.b);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 image.width, image.height);
        if (texture == nullptr) ThrowSdl("Cannot create a texture for " + drawing.File().string());
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        bool opaque = true;
        for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;

        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (art.size() >= kArtCacheLimit) {
            for (auto& [oldKey, oldTexture] : art) SDL_DestroyTexture(oldTexture);
            art.clear();
            opaqueArt.clear();
        }
        art[key] = texture;
        if (opaque) opaqueArt.insert(texture);
        return texture;
    }

    // A texture of one colour, the size of a rectangle in logical pixels.
    SDL_Texture* PanelTexture(int pixelWidth, int pixelHeight, Rgba8 colour) {
        const PanelKey key{pixelWidth, pixelHeight, Packed(colour)};
        if (auto it = panels.find(key); it != panels.end()) return it->second;
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 pixelWidth, pixelHeight);
        if (texture == nullptr) return nullptr;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelWidth) *
                                         static_cast<std::size_t>(pixelHeight) * 4);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = colour.r;
            pixels[i + 1] = colour.g;
            pixels[i + 2] = colour.b;
            pixels[i + 3] = colour.a;
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), pixelWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (panels.size() >= kPanelCacheLimit) {
            for (auto& [oldKey, oldTexture] : panels) SDL_DestroyTexture(oldTexture);
            panels.clear();
        }
        panels[key] = texture;
        return texture;
    }

    float PixelScale() const {
        float x = 1.0f;
        float y = 1.0f;
        SDL_RenderGetScale(renderer, &x, &y);
        return std::max(std::min(x, y), 0.01f);
    }

    // Opaque shapes skip blending: the software renderer fills them several times faster.
    void DrawColour(Rgba8 colour) {
        SDL_SetRenderDrawBlendMode(renderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    }

    // The frame as a 32-bit RGBA surface of the logical size (caller frees).
    SDL_Surface* CopyFrame() const {
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (copy == nullptr) ThrowSdl("Cannot allocate a frame copy");
        int outputWidth = width;
        int outputHeight = height;
        if (window != nullptr && SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
            SDL_FreeSurface(copy);
            ThrowSdl("Cannot measure the frame");
        }
        if (outputWidth == width && outputHeight == height) {
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) !=
                0) {
                SDL_FreeSurface(copy);
                ThrowSdl("Cannot read the frame");
            }
            return copy;
        }
        // A large or high-DPI window shows the screen at more pixels than its logical size: SDL reads
        // the letterboxed screen at those pixels, into room for the whole output, and the copy is
        // that scaled down to the logical size.
        SDL_Surface* output =
            SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (output == nullptr) {
            SDL_FreeSurface(copy);
            ThrowSdl("Cannot allocate a frame copy");
        }
        const float scale = PixelScale();
        const auto scaled = [scale](int logical, int outputSize) {
            return std::clamp(static_cast<int>(std::lround(static_cast<float>(logical) * scale)), 1,
                              outputSize);
        };
        const SDL_Rect shown{0, 0, scaled(width, outputWidth), scaled(height, outputHeight)};
        const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, output->pixels,
                                               output->pitch) == 0 &&
                          SDL_SoftStretchLinear(output, &shown, copy, nullptr) == 0;
        SDL_FreeSurface(output);
        if (!read) {
            SDL_FreeSurface(copy);
            ThrowSdl("Cannot read the frame");
        }
        return copy;
    }
};

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    m_impl->software =
        SDL_GetRendererInfo(m_impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateWindow(int width, int height, const std::string& title) {
    // Without a display SDL still finds a driver that draws where nobody sees it; only a driver asked
    // for by name (such as "dummy") is used then.
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == '\0';
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        throw std::runtime_error("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    // Mesa's software rasterizer (a machine without a GPU driver) otherwise starts two threads per
    // core for a 2D game; a setting of the user's own wins.
    ::setenv("LP_NUM_THREADS", "2", 0);
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdl("Cannot start the video system");
    impl->ownsVideo = true;
    int windowWidth = width;
    int windowHeight = height;
    // In a browser the canvas is sized by the page's style; SDL gives it the device's pixels for that
    // size (again when the screen turns or the page resizes), and the logical screen is scaled into
    // them, letterboxed, as in a desktop window: art and text are rasterized at that scale, crisp on
    // a phone's screen.
    const Uint32 windowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__
    // The largest window of the screen's aspect that fits the desktop, at most the logical size.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        const float logicalWidth = static_cast<float>(width);
        const float logicalHeight = static_cast<float>(height);
        const float fit =
            std::min({1.0f, static_cast<float>(usable.h - kWindowFrameAllowance) / logicalHeight,
                      static_cast<float>(usable.w) / logicalWidth});
        if (fit > 0.0f) {
            windowWidth = std::max(1, static_cast<int>(std::lround(logicalWidth * fit)));
            windowHeight = std::max(1, static_cast<int>(std::lround(logicalHeight * fit)));
        }
    }
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    windowWidth, windowHeight, windowFlags);
    if (impl->window == nullptr) ThrowSdl("Cannot open a window");
    SDL_SetWindowMinimumSize(impl->window, width / 4, height / 4);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer == nullptr)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) ThrowSdl("Cannot create a renderer");
    // Scales the logical screen to the window, letterboxed; mouse events arrive in logical pixels.
    if (SDL_RenderSetLogicalSize(impl->renderer, width, height) != 0) ThrowSdl("Cannot scale the screen");
    impl->width = width;
    impl->height = height;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface == nullptr) ThrowSdl("Cannot allocate an offscreen surface");
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (impl->renderer == nullptr) ThrowSdl("Cannot create a software renderer");
    impl->width = width;
    impl->height = height;
    return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

int RenderDevice::Width() const { return m_impl->width; }
int RenderDevice::Height() const { return m_impl->height; }
bool RenderDevice::IsOffscreen() const { return m_impl->surface != nullptr; }
float RenderDevice::PixelScale() const { return m_impl->PixelScale(); }
std::size_t RenderDevice::ArtTextureCount() const { return m_impl->art.size(); }

bool RenderDevice::HasVsync() const {
    if (m_impl->window == nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_impl->renderer, &info) != 0) return false;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

int RenderDevice::RefreshRate() const {
    if (m_impl->window == nullptr) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(m_impl->window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void RenderDevice::Clear(Rgba8 colour) {
    if (m_impl->window == nullptr) {
        m_impl->DrawColour(colour);
        SDL_RenderClear(m_impl->renderer);
        if (m_impl->recording) m_impl->recording->Clear(m_impl->renderer);
        return;
    }
    // A clear covers the whole window: the bars around the letterboxed screen stay dark, and the
    // screen itself takes the colour.
    m_impl->DrawColour({12, 14, 20, 255});
    SDL_RenderClear(m_impl->renderer);
    if (m_impl->recording) m_impl->recording->Clear(m_impl->renderer);
    m_impl->DrawColour(colour);
    SDL_RenderFillRect(m_impl->renderer, nullptr);
    if (m_impl->recording) m_impl->recording->FillRect(m_impl->renderer, nullptr);
}

void RenderDevice::FillPolygon(const std::vector<ScreenPoint>& points, Rgba8 colour) {
    if (points.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((points.size() - 2) * 3);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        vertices.push_back(Vertex(points[0], colour));
        vertices.push_back(Vertex(points[i], colour));
        vertices.push_back(Vertex(points[i + 1], colour));
    }
    m_impl->DrawColour(colour);
    SDL_RenderGeometry(m_impl->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                       0);
    if (m_impl->recording) m_impl->recording->Geometry(m_impl->renderer, vertices);
}

void RenderDevice::FillCircle(ScreenPoint centre, float radius, Rgba8 colour) {
    if (radius <= 0.0f) return;
    // Enough segments that the outline looks round at any size on a phone screen.
    const int segments = std::clamp(static_cast<int>(radius * 0.75f), 12, 96);
    std::vector<ScreenPoint> outline;
    outline.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    FillPolygon(outline, colour);
}

void RenderDevice::FillRect(ScreenPoint topLeft, float width, float height, Rgba8 colour) {
    const SDL_FRect rect{topLeft.x, topLeft.y, width, height};
    const int pixelWidth = static_cast<int>(std::lround(width));
    const int pixelHeight = static_cast<int>(std::lround(height));
    if (m_impl->software && colour.a < 255 && pixelWidth > 0 && pixelHeight > 0) {
        if (SDL_Texture* panel = m_impl->PanelTexture(pixelWidth, pixelHeight, colour)) {
            SDL_RenderCopyF(m_impl->renderer, panel, nullptr, &rect);
            if (m_impl->recording) m_impl->recording->Copy(m_impl->renderer, panel, rect);
            return;
        }
    }
    m_impl->DrawColour(colour);
    SDL_RenderFillRectF(m_impl->renderer, &rect);
    if (m_impl->recording) m_impl->recording->FillRect(m_impl->renderer, &rect);
}

void RenderDevice::DrawPolyline(const std::vector<ScreenPoint>& points, float width, Rgba8 colour) {
    const float half = std::max(width, 1.0f) * 0.5f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const ScreenPoint a = points[i];
        const ScreenPoint b = points[i + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.0f) continue;
        const float nx = -dy / length * half;
        const float ny = dx / length * half;
        FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                    colour);
    }
    // Round joints so that a drawn stroke has no gaps at its bends.
    if (points.size() > 2) {
        for (std::size_t i = 1; i + 1 < points.size(); ++i) FillCircle(points[i], half, colour);
    }
}

void RenderDevice::DrawText(const std::string& text, ScreenPoint anchor, int pixelSize, Rgba8 colour,
                            TextAlign align) {
    if (text.empty() || pixelSize <= 0) return;
    // Rendered at the output's pixel size, so text on a large window is as sharp as the art.
    const float scale = m_impl->PixelScale();
    const int outputSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
    SDL_Texture* texture = m_impl->TextTexture(text, outputSize, colour);
    if (texture == nullptr) return;
    int pw = 0;
    int ph = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &pw, &ph);
    const float w = static_cast<float>(pw) / scale;
    const float h = static_cast<float>(ph) / scale;
    float x = anchor.x;
    if (align == TextAlign::Center) x -= w * 0.5f;
    if (align == TextAlign::Right) x -= w;
    const SDL_FRect target{x, anchor.y, w, h};
    SDL_RenderCopyF(m_impl->renderer, texture, nullptr, &target);
    if (m_impl->recording) m_impl->recording->Copy(m_impl->renderer, texture, target);
}

ScreenPoint RenderDevice::MeasureText(const std::string& text, int pixelSize) {
    TTF_Font* font = pixelSize > 0 ? m_impl->Font(pixelSize) : nullptr;
    if (font == nullptr || text.empty()) return {};
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void RenderDevice::DrawImage(const std::string& path, ScreenPoint topLeft, float width, float height,
                             Rgba8 tint) {
    SDL_Texture* texture = m_impl->Image(path);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect target{topLeft.x, topLeft.y, width, height};
    SDL_RenderCopyF(m_impl->renderer, texture, nullptr, &target);
    if (m_impl->recording) m_impl->recording->Copy(m_impl->renderer, texture, target);
}

void RenderDevice::DrawArt(const SvgDrawing& art, const ArtPlacement& placement) {
    const ArtPlacement& p = placement;
    if (p.width <= 0.0f || p.height <= 0.0f || p.tint.a == 0) return;
    const float scale = m_impl->PixelScale();
    const bool rasterSized = p.rasterWidth > 0.0f || p.rasterHeight > 0.0f;
    const float rasterWidth = p.rasterWidth > 0.0f ? p.rasterWidth : p.width;
    const float rasterHeight = p.rasterHeight > 0.0f ? p.rasterHeight : p.height;
    // A quarter turn is made once in the raster: the software renderer turns a texture at every draw.
    const int turns = QuarterTurns(p.angleDegrees);
    SDL_Texture* texture =
        m_impl->ArtTexture(art, ArtPixels(rasterWidth * scale), ArtPixels(rasterHeight * scale), p.silhouette,
                           std::max(turns, 0), p.artColour);
    if (texture == nullptr) return;
    SDL_SetTextureColorMod(texture, p.tint.r, p.tint.g, p.tint.b);
    SDL_SetTextureAlphaMod(texture, p.tint.a);
    const bool opaque =
        p.blend == BlendMode::Normal && p.tint.a == 255 && m_impl->opaqueArt.contains(texture);
    SDL_SetTextureBlendMode(texture, p.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                     : opaque                       ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
    if (turns >= 0) {
        float width = turns % 2 == 0 ? p.width : p.height;
        float height = turns % 2 == 0 ? p.height : p.width;
        // A raster a pixel or two off the drawn size (its size is rounded to even pixels) is drawn at
        // its own size: an unscaled copy costs the software renderer about half a scaled one.
        int pixelWidth = 0;
        int pixelHeight = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &pixelWidth, &pixelHeight);
        const float textureWidth = static_cast<float>(pixelWidth) / scale;
        const float textureHeight = static_cast<float>(pixelHeight) / scale;
        if (!rasterSized && std::abs(textureWidth - width) <= 2.0f &&
            std::abs(textureHeight - height) <= 2.0f) {
            width = textureWidth;
            height = textureHeight;
        }
        const SDL_FRect target{p.centre.x - width * 0.5f, p.centre.y - height * 0.5f, width, height};
        SDL_RenderCopyF(m_impl->renderer, texture, nullptr, &target);
        if (m_impl->recording) m_impl->recording->Copy(m_impl->renderer, texture, target);
    } else {
        const SDL_FRect target{p.centre.x - p.width * 0.5f, p.centre.y - p.height * 0.5f, p.width, p.height};
        SDL_RenderCopyExF(m_impl->renderer, texture, nullptr, &target, p.angleDegrees, nullptr,
                          SDL_FLIP_NONE);
        if (m_impl->recording)
            m_impl->recording->CopyTurned(m_impl->renderer, texture, target, p.angleDegrees);
    }
}

void RenderDevice::SetClip(ScreenPoint topLeft, float width, float height) {
    const SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                        std::max(0, static_cast<int>(std::ceil(width))),
                        std::max(0, static_cast<int>(std::ceil(height)))};
    SDL_RenderSetClipRect(m_impl->renderer, &clip);
    if (m_impl->recording) m_impl->recording->Clip(m_impl->renderer, &clip);
}

void RenderDevice::ClearClip() {
    SDL_RenderSetClipRect(m_impl->renderer, nullptr);
    if (m_impl->recording) m_impl->recording->Clip(m_impl->renderer, nullptr);
}

void RenderDevice::StartRecording() { m_impl->recording.emplace(); }

std::size_t RenderDevice::StopRecording() {
    if (m_impl->recording) m_impl->recorded = std::move(*m_impl->recording);
    m_impl->recording.reset();
    return m_impl->recorded.Size();
}

void RenderDevice::ReplayRecording() { m_impl->recorded.Replay(m_impl->renderer); }

void RenderDevice::Present() {
    if (m_impl->window != nullptr) SDL_RenderPresent(m_impl->renderer);
}

Rgba8 RenderDevice::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height) {
        throw std::out_of_range("Pixel outside the frame");
    }
    Rgba8 pixel;
    const SDL_Rect one{x, y, 1, 1};
    std::uint32_t value = 0;
    if (SDL_RenderReadPixels(m_impl->renderer, &one, SDL_PIXELFORMAT_RGBA32, &value, 4) != 0) {
        ThrowSdl("Cannot read a pixel");
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    pixel.r = bytes[0];
    pixel.g = bytes[1];
    pixel.b = bytes[2];
    pixel.a = bytes[3];
    return pixel;
}

namespace {

// An SDL stream that collects what is written to it: the PNG is made in memory, so that its file
// is written (and every failure of that seen) in one place.
SDL_RWops* CollectingStream(std::string& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only asked where it stands: the PNG is written front to back.
        if (whence != RW_SEEK_CUR) return SDL_SetError("a collected PNG is written front to back");
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

}  // namespace

void RenderDevice::SavePng(const std::string& path) const {
    SDL_Surface* frame = m_impl->CopyFrame();
    std::string png;
    SDL_RWops* out = CollectingStream(png);
    const int failed = out == nullptr ? -1 : IMG_SavePNG_RW(frame, out, 1);
    SDL_FreeSurface(frame);
    if (failed != 0) ThrowSdl("Cannot make the PNG for " + path);
    ReplaceFile(path, png);
}

}  // namespace engine
