#pragma once
// Where frames are drawn: an SDL window, or an offscreen surface that can be saved as PNG.
// Coordinates are screen pixels, origin top-left, y down. SDL types stay in the .cpp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

enum class TextAlign { Left, Center, Right };

// How a drawn image meets what is below it: painted over, or added as light (flashes, sparks).
enum class BlendMode { Normal, Additive };

class SvgDrawing;

// Where and how a drawing is drawn: stretched to width x height (logical pixels) around centre,
// turned clockwise on screen (quarter turns are rasterized turned), multiplied by tint. The drawing is
// rasterized at the drawn size times the pixel scale, unless a raster size is given: then at that size (in
// logical pixels), for things drawn at ever-changing sizes such as particles.
struct ArtPlacement {
    ScreenPoint centre;
    float width = 0.0f;
    float height = 0.0f;
    float angleDegrees = 0.0f;
    Rgba8 tint{255, 255, 255, 255};
    BlendMode blend = BlendMode::Normal;
    float rasterWidth = 0.0f;
    float rasterHeight = 0.0f;
    // Draws the drawing's shape only, in the tint's colour (a hit flash).
    bool silhouette = false;
    // A colour the drawing keeps (a side's colour): its red, green and blue multiply the raster
    // itself, which the software renderer draws several times faster than a tint.
    Rgba8 artColour{255, 255, 255, 255};
};

class RenderDevice {
public:
    // A window showing a logical screen of the given size. It opens at the largest size of that
    // aspect that fits the desktop (never above the logical size unless the display is high-DPI), and
    // can be resized; the screen is scaled to fit and letterboxed. Throws std::runtime_error with the
    // reason when there is no display (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL_VIDEODRIVER
    // asked for by name) or the video system refuses.
    static std::unique_ptr<RenderDevice> CreateWindow(int width, int height, const std::string& title);
    // A software-rendered surface; works without any display.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The logical screen every drawing call is given in; a window scales it to fit, letterboxed.
    int Width() const;
    int Height() const;
    // Output pixels per logical pixel (above 1 on a large or high-DPI window). Art and text are
    // rasterized at this scale, so they stay crisp.
    float PixelScale() const;
    bool IsOffscreen() const;
    // Whether showing a frame waits for the display (vsync); false offscreen and when refused.
    bool HasVsync() const;
    // The window's display refresh rate in Hz; 0 when unknown or offscreen.
    int RefreshRate() const;

    void Clear(Rgba8 colour);
    // Convex polygon (a triangle fan from the first point).
    void FillPolygon(const std::vector<ScreenPoint>& points, Rgba8 colour);
    void FillCircle(ScreenPoint centre, float radius, Rgba8 colour);
    void FillRect(ScreenPoint topLeft, float width, float height, Rgba8 colour);
    // A polyline drawn as quads of the given width.
    void DrawPolyline(const std::vector<ScreenPoint>& points, float width, Rgba8 colour);
    // Text in the default font at a pixel size; `anchor` is the top of the line at the alignment point.
    void DrawText(const std::string& text, ScreenPoint anchor, int pixelSize, Rgba8 colour,
                  TextAlign align = TextAlign::Left);
    // Size of a text line in pixels (width, height).
    ScreenPoint MeasureText(const std::string& text, int pixelSize);
    // An image file (any format SDL_image reads), stretched into the rectangle, tinted by colour.
    // A file that cannot be loaded is logged once and drawn as nothing.
    void DrawImage(const std::string& path, ScreenPoint topLeft, float width, float height, Rgba8 tint);

    // An SVG drawing (see ArtPlacement). Each drawing is rasterized once per pixel size and kept as a
    // texture.
    void DrawArt(const SvgDrawing& art, const ArtPlacement& placement);
    // Rasterized drawings held now (a drawing drawn at two sizes counts twice).
    std::size_t ArtTextureCount() const;

    // Limits drawing to a rectangle until ClearClip (scroll strips).
    void SetClip(ScreenPoint topLeft, float width, float height);
    void ClearClip();

    // Keeps the SDL calls of what is drawn from now on until StopRecording (which answers how many
    // were kept): the frames exactly as SDL was asked to draw them.
    void StartRecording();
    std::size_t StopRecording();
    // Makes the kept calls again straight to SDL, with the same textures, places, sizes, turns,
    // colours, blend modes, clips and order, and none of the work that chose them: the floor that a
    // drawn frame is measured against. The textures are the device's own: replay while it lives.
    void ReplayRecording();

    // Shows the frame (windows only; offscreen frames stay readable).
    void Present();
    Rgba8 ReadPixel(int x, int y) const;
    // Writes the current frame as a PNG file (replaced whole, see ReplaceFile); throws
    // std::runtime_error with the reason on failure, FileWriteError when the file was not written.
    void SavePng(const std::string& path) const;

private:
    struct Impl;
    explicit RenderDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Path of the default text font (DejaVu Sans through fontconfig; the SIEGE_FONT environment
// setting wins when set). Empty when none is found.
std::string DefaultFontPath();

}  // namespace engine
