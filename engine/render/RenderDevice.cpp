#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <tuple>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// Rendered text lines are cached; a frame rarely shows more than a few dozen different ones.
constexpr std::size_t kTextCacheLimit = 256;

SDL_Color ToSdl(Rgba8 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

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

std::string DefaultFontPath() {
    if (const char* setting = std::getenv("SIEGE_FONT"); setting != nullptr && *setting != '\0') {
        return setting;
    }
    // Looked up once, with a configuration of our own that is freed again: the library's default one
    // stays allocated for the rest of the process.
    static const std::string found = [] {
        std::string result;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (config == nullptr) return result;
        if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"))) {
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult outcome = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    result = reinterpret_cast<const char*>(file);
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(config);
        return result;
    }();
    return found;
}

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

    ~Impl() {
        for (auto& [key, texture] : texts) SDL_DestroyTexture(texture);
        for (auto& [key, texture] : images) SDL_DestroyTexture(texture);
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
        const std::uint32_t packed = (std::uint32_t{colour.r} << 24) | (std::uint32_t{colour.g} << 16) |
                                     (std::uint32_t{colour.b} << 8) | colour.a;
        TextKey key{text, pixelSize, packed};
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

    // The frame as a 32-bit RGBA surface (caller frees).
    SDL_Surface* CopyFrame() const {
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (copy == nullptr) ThrowSdl("Cannot allocate a frame copy");
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) != 0) {
            SDL_FreeSurface(copy);
            ThrowSdl("Cannot read the frame");
        }
        return copy;
    }
};

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    SDL_SetRenderDrawBlendMode(m_impl->renderer, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::CreateWindow(int width, int height, const std::string& title) {
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) ThrowSdl("Cannot start the video system");
    impl->ownsVideo = true;
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_SHOWN);
    if (impl->window == nullptr) ThrowSdl("Cannot open a window");
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer == nullptr)
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (impl->renderer == nullptr) ThrowSdl("Cannot create a renderer");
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

void RenderDevice::Clear(Rgba8 colour) {
    SDL_SetRenderDrawColor(m_impl->renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(m_impl->renderer);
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
    SDL_RenderGeometry(m_impl->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                       0);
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
    SDL_SetRenderDrawColor(m_impl->renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect rect{topLeft.x, topLeft.y, width, height};
    SDL_RenderFillRectF(m_impl->renderer, &rect);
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
    SDL_Texture* texture = m_impl->TextTexture(text, pixelSize, colour);
    if (texture == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    float x = anchor.x;
    if (align == TextAlign::Center) x -= static_cast<float>(w) * 0.5f;
    if (align == TextAlign::Right) x -= static_cast<float>(w);
    const SDL_FRect target{x, anchor.y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(m_impl->renderer, texture, nullptr, &target);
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
}

void RenderDevice::SetClip(ScreenPoint topLeft, float width, float height) {
    const SDL_Rect clip{static_cast<int>(std::floor(topLeft.x)), static_cast<int>(std::floor(topLeft.y)),
                        std::max(0, static_cast<int>(std::ceil(width))),
                        std::max(0, static_cast<int>(std::ceil(height)))};
    SDL_RenderSetClipRect(m_impl->renderer, &clip);
}

void RenderDevice::ClearClip() { SDL_RenderSetClipRect(m_impl->renderer, nullptr); }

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

void RenderDevice::SavePng(const std::string& path) const {
    SDL_Surface* frame = m_impl->CopyFrame();
    const int failed = IMG_SavePNG(frame, path.c_str());
    SDL_FreeSurface(frame);
    if (failed != 0) ThrowSdl("Cannot write " + path);
}

}  // namespace engine
