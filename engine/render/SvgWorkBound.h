#pragma once
// How much work drawing an SVG text can take, judged from its text before librsvg sees it. A few
// kilobytes of `<use>` elements that each instance a group of more of them grow into millions of
// drawn elements; such a file is refused at load, not found out at every frame that draws it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Above these a drawing is refused (the game's own drawings stay far below them).
inline constexpr std::size_t kMaxSvgBytes = 1024 * 1024;
// Elements drawn once every reference (`href="#id"`, `url(#id)`) is followed as many times as it is
// made.
inline constexpr std::size_t kMaxSvgInstancedElements = 10000;
inline constexpr std::size_t kMaxSvgNesting = 256;
inline constexpr int kMaxSvgTurbulenceOctaves = 24;

// Why the text is beyond the bounds above (a reference loop, entity declarations, too large or too
// deep among them) or holds text elements, which drawings never need; nullopt when it is within
// them.
std::optional<std::string> SvgBeyondWorkBound(std::string_view text);

}  // namespace engine
