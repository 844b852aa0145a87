/*
 * Judges from the text alone how many elements an SVG would make the renderer draw, and answers
 * with a refusal reason or nullopt. A single pass over the tags builds a list of elements holding
 * child indices and referenced ids, refusing on the way what needs no counting, such as entities
 * or text. Once the whole text is read, since a reference may name an id that comes later, the ids
 * become edges and a depth-first walk sums the elements behind each one, failing on a loop.
 */
#include "engine/render/SvgWorkBound.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Element {
    std::vector<std::size_t> children;
    std::vector<std::string> references;  // ids, without their '#'
};

// The tags of an XML text, enough to see its elements, their nesting, ids and references. It does
// not check the XML (librsvg does): whatever it misreads is at worst counted as more work.
class Scan {
public:
    explicit Scan(std::string_view text) : m_text(text) {}

    std::optional<std::string> Run() {
        while (m_at < m_text.size()) {
            const std::size_t open = m_text.find('<', m_at);
            if (open == std::string_view::npos) break;
            // Text counts as style sheet only while the innermost open element is the style one,
            // which is when its recorded depth equals the stack's size.
            if (!m_open.empty() && m_styleDepth == m_open.size())
                NoteStyleText(m_text.substr(m_at, open - m_at));
            m_at = open;
            if (auto refused = Tag()) return refused;
        }
        return std::nullopt;
    }

    std::vector<Element> elements;
    std::vector<std::size_t> roots;
    // Every element of an id: whichever of two the renderer takes, both are counted.
    std::unordered_map<std::string, std::vector<std::size_t>> ids;
    // url(#id) in style sheets: they may apply to any element.
    std::vector<std::string> styleReferences;

private:
    std::optional<std::string> Tag() {
        const std::string_view rest = m_text.substr(m_at);
        if (rest.starts_with("<!--")) return SkipPast("-->");
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = m_text.find("]]>", m_at);
            // Style sheets may be wrapped in CDATA, so a section directly inside the style element
            // is searched too; no tags are read from inside any section.
            if (!m_open.empty() && m_styleDepth == m_open.size())
                NoteStyleText(m_text.substr(m_at, end == std::string_view::npos ? end : end - m_at));
            return SkipPast("]]>");
        }
        if (rest.starts_with("<?")) return SkipPast("?>");
        if (rest.starts_with("<!")) {
            // Entities can grow a small text into a huge one before any element is seen.
            const std::size_t end = m_text.find('>', m_at);
            const std::string_view declaration =
                m_text.substr(m_at, end == std::string_view::npos ? end : end - m_at);
            // A plain DOCTYPE passes; a '[' opens an internal subset, where entities are declared,
            // and is refused whatever the subset holds.
            if (declaration.find('[') != std::string_view::npos ||
                declaration.find("ENTITY") != std::string_view::npos)
                return "it declares entities";
            return SkipPast(">");
        }
        if (rest.starts_with("</")) {
            // The closing tag's name is not compared: it closes the innermost open element. The
            // style mark is cleared before the pop, while the depths still match.
            if (!m_open.empty()) {
                if (m_styleDepth == m_open.size()) m_styleDepth = 0;
                m_open.pop_back();
            }
            return SkipPast(">");
        }
        return StartTag();
    }

    // Without the end mark the rest of the text is skipped, which ends the scan. It returns
    // nullopt in both cases, so Tag can return the call directly.
    std::optional<std::string> SkipPast(std::string_view end) {
        const std::size_t found = m_text.find(end, m_at + 1);
        m_at = found == std::string_view::npos ? m_text.size() : found + end.size();
        return std::nullopt;
    }

    // Records the element under the innermost open one, or as a root, before reading its
    // attributes, so that Attribute can file ids and references under its index.
    std::optional<std::string> StartTag() {
        ++m_at;
        const std::string_view name = Name();
        // librsvg 2.54 aborts the process on some font sizes; the game draws its own text anyway.
        const std::string_view local =
            name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
        if (local == "text" || local == "tspan" || local == "textPath") return "it holds text";
        const std::size_t index = elements.size();
        elements.emplace_back();
        (m_open.empty() ? roots : elements[m_open.back()].children).push_back(index);
        bool selfClosing = false;
        while (m_at < m_text.size()) {
            SkipBlanks();
            if (m_at >= m_text.size()) break;
            if (m_text[m_at] == '>') {
                ++m_at;
                break;
            }
            if (m_text.substr(m_at).starts_with("/>")) {
                m_at += 2;
                selfClosing = true;
                break;
            }
            const std::string_view attribute = Name();
            // Name stops at once on '/' or '=', and without this step forward the loop would stay
            // on that character forever.
            if (attribute.empty()) {
                ++m_at;  // a stray character: librsvg decides what it means
                continue;
            }
            SkipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '=') continue;
            ++m_at;
            SkipBlanks();
            const std::string_view value = Value();
            if (auto refused = Attribute(index, name, attribute, value)) return refused;
        }
        if (!selfClosing) {
            // Pushed before the check, so 256 open elements pass and the 257th is refused. A
            // self-closing element is not pushed and does not add to the depth.
            m_open.push_back(index);
            if (m_open.size() > kMaxSvgNesting) return "its elements are nested too deeply";
            if (name == "style" || name.ends_with(":style")) m_styleDepth = m_open.size();
        }
        return std::nullopt;
    }

    // Each value is searched for url(#id) whatever the attribute's name, so `fill`, `filter` and
    // an inline `style` are covered alike; an href counts only when it starts with '#', pointing
    // into the same file.
    std::optional<std::string> Attribute(std::size_t index, std::string_view element, std::string_view name,
                                         std::string_view value) {
        if (name == "id") ids[std::string(value)].push_back(index);
        if ((name == "href" || name.ends_with(":href")) && value.starts_with('#'))
            elements[index].references.emplace_back(value.substr(1));
        for (std::string& id : UrlReferences(value)) elements[index].references.push_back(std::move(id));
        if (element.ends_with("feTurbulence") && name == "numOctaves") {
            // from_chars accepts neither leading blanks nor a '+', so they are cut off first: "
            // +30" reads as 30 and is refused. A number too big for an int leaves octaves at 0,
            // hence the separate range check.
            int octaves = 0;
            const auto digits = value.substr(value.find_first_not_of(" \t\r\n+") == std::string_view::npos
                                                 ? value.size()
                                                 : value.find_first_not_of(" \t\r\n+"));
            const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), octaves);
            if (read.ec == std::errc::result_out_of_range || octaves > kMaxSvgTurbulenceOctaves)
                return "its turbulence has too many octaves";
        }
        return std::nullopt;
    }

    void NoteStyleText(std::string_view text) {
        for (std::string& id : UrlReferences(text)) styleReferences.push_back(std::move(id));
    }

    // The ids of every url(#id) in a text.
    static std::vector<std::string> UrlReferences(std::string_view text) {
        // `url('#glow')` and `url( #glow)` both yield "glow": blanks and quotes before the '#' are
        // skipped, and the id ends at a quote, blank or ')'. A url without '#' is passed over, and
        // an unclosed one runs to the end of the text.
        std::vector<std::string> found;
        for (std::size_t at = text.find("url("); at != std::string_view::npos;
             at = text.find("url(", at + 4)) {
            std::size_t start = at + 4;
            while (start < text.size() && (text[start] == ' ' || text[start] == '\'' || text[start] == '"'))
                ++start;
            if (start >= text.size() || text[start] != '#') continue;
            const std::size_t end = text.find_first_of(")'\" \t\r\n", start + 1);
            found.emplace_back(text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1));
        }
        return found;
    }

    // Leaves m_at on the stopping character: for `<g/>` it returns "g" and StartTag then sees
    // "/>".
    std::string_view Name() {
        const std::size_t start = m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/' || c == '=') break;
            ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

    std::string_view Value() {
        if (m_at >= m_text.size()) return {};
        const char quote = m_text[m_at];
        if (quote != '"' && quote != '\'') return Name();
        const std::size_t end = m_text.find(quote, m_at + 1);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        const std::string_view value = m_text.substr(m_at + 1, stop - m_at - 1);
        m_at = std::min(stop + 1, m_text.size());
        return value;
    }

    void SkipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r' || m_text[m_at] == '\n'))
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<std::size_t> m_open;
    std::size_t m_styleDepth = 0;  // nesting of the open <style> element, 0 outside one
};

// What drawing an element also draws: its children and the elements it references.
std::vector<std::vector<std::size_t>> DrawnWith(const Scan& scan) {
    std::vector<std::vector<std::size_t>> edges(scan.elements.size());
    for (std::size_t i = 0; i < scan.elements.size(); ++i) {
        edges[i] = scan.elements[i].children;
        for (const std::string& id : scan.elements[i].references) {
            // An id shared by several elements gets an edge to each; an id that no element has
            // adds nothing.
            if (auto found = scan.ids.find(id); found != scan.ids.end())
                edges[i].insert(edges[i].end(), found->second.begin(), found->second.end());
        }
    }
    return edges;
}

// The elements an element stands for once drawn: itself, its children, and what it references,
// each counted as often as it is reached (saturating above the bound). nullopt for a loop. Walked
// with a stack of its own: a chain of references is as deep as the file is long.
std::optional<std::vector<std::uint64_t>> InstancedCounts(const Scan& scan) {
    // One above the bound is enough to tell that it was passed, and since both terms of each sum
    // stay at or below it, the addition cannot overflow.
    constexpr std::uint64_t kCap = kMaxSvgInstancedElements + 1;
    const auto edges = DrawnWith(scan);
    enum : std::uint8_t { kNew, kOpen, kDone };
    std::vector<std::uint8_t> state(edges.size(), kNew);
    std::vector<std::uint64_t> instanced(edges.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // element, next edge
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (state[start] != kNew) continue;
        stack.push_back({start, 0});
        state[start] = kOpen;
        while (!stack.empty()) {
            auto& [element, next] = stack.back();
            // Each edge has been followed by now, so the targets' counts are final. With a leaf
            // "dot", a use of it counts 1 + 1 = 2, and a group of three such uses 1 + 3 * 2 = 7.
            if (next == edges[element].size()) {
                std::uint64_t total = 1;
                for (const std::size_t target : edges[element])
                    total = std::min(kCap, total + instanced[target]);
                instanced[element] = total;
                state[element] = kDone;
                stack.pop_back();
                continue;
            }
            // The edge is advanced before the push: growing the stack may move its entries and
            // leave the references `element` and `next` dangling.
            const std::size_t target = edges[element][next++];
            // An open target lies on the current path, so drawing it would never end. A finished
            // one is not walked again; its stored count is added for each edge that leads to it.
            if (state[target] == kOpen) return std::nullopt;
            if (state[target] != kNew) continue;
            state[target] = kOpen;
            stack.push_back({target, 0});
        }
    }
    return instanced;
}

}  // namespace

std::optional<std::string> SvgBeyondWorkBound(std::string_view text) {
    if (text.size() > kMaxSvgBytes) return "it is larger than a drawing can be";
    Scan scan(text);
    if (auto refused = scan.Run()) return refused;
    const auto instanced = InstancedCounts(scan);
    if (!instanced) return "its references make a loop";
    std::uint64_t total = 0;
    // Children count whether or not they are painted where they stand, so a group inside `defs`
    // counts once there and again for each reference to it.
    for (const std::size_t root : scan.roots) total += (*instanced)[root];
    // A reference in a style sheet may be made by every element.
    for (const std::string& id : scan.styleReferences) {
        // Charged once per element in the file: with 200 elements, a style sheet naming a gradient
        // with two stops adds 3 * 200 = 600.
        if (auto found = scan.ids.find(id); found == scan.ids.end()) continue;
        for (const std::size_t element : scan.ids.find(id)->second)
            total += (*instanced)[element] * scan.elements.size();
        if (total > kMaxSvgInstancedElements) break;
    }
    if (total > kMaxSvgInstancedElements)
        return "drawing it would take more than " + std::to_string(kMaxSvgInstancedElements) +
               " elements (its references instance too many)";
    return std::nullopt;
}

}  // namespace engine
