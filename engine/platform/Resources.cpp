/*
 * Turns a resource path into text from one process-wide state: a root folder and a map of
 * overrides. LoadText and Exists look in the overrides first, and an entry there settles the
 * answer without touching the disk. Otherwise FindFile checks the path and tries file names below
 * the root. ScopedOverride edits the same map, and its destructor puts back what its constructor
 * found.
 */
#include "engine/platform/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine::Resources {

namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path root = "resources";
    // Test replacements by resource path; nullopt hides the resource.
    std::map<std::string, std::optional<std::string>, std::less<>> overrides;
};

State& Current() {
    static State state;
    return state;
}

// A resource path names a file below the root: relative, without "..", no NUL. Anything else
// could read outside the resources, so it is refused rather than resolved.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path relative(path);
    // Joining a rooted path with operator/ would replace the base folder instead of extending it.
    if (relative.has_root_path()) return false;
    for (const auto& part : relative) {
        // Compares whole components: "a/../b" is refused although it stays inside, while "a..b"
        // passes.
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::filesystem::path> FindFile(std::string_view path) {
    if (!IsSafeResourcePath(path)) {
        Log::Warning("Refused resource path outside the resources: \"" + Log::Printable(path) + "\"");
        return std::nullopt;
    }
    const std::filesystem::path base = Root() / std::filesystem::path(path);
    for (const char* extension : {"", ".json", ".txt"}) {
        std::filesystem::path candidate = base;
        // Appends to the name rather than replacing an extension, so "a.b" becomes "a.b.json".
        candidate += extension;
        std::error_code error;
        // With the error code, a failed lookup counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

void SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(Current().mutex);
    Current().root = root;
}

// Set at start-up (or by a test) before anything reads resources, so the reference stays valid.
const std::filesystem::path& Root() { return Current().root; }

std::optional<std::string> LoadText(std::string_view path) {
    {
        auto& state = Current();
        std::lock_guard lock(state.mutex);
        // A hidden resource returns its stored nullopt here, so the file on disk is not consulted.
        if (auto found = state.overrides.find(path); found != state.overrides.end()) return found->second;
    }
    const auto file = FindFile(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying an empty file sets failbit on text, not on in, so it yields an empty string rather
    // than an error.
    if (!in && !in.eof()) {
        Log::Error("Could not read resource " + file->string());
        return std::nullopt;
    }
    return text.str();
}

bool Exists(std::string_view path) {
    {
        auto& state = Current();
        std::lock_guard lock(state.mutex);
        if (auto found = state.overrides.find(path); found != state.overrides.end()) {
            return found->second.has_value();
        }
    }
    return FindFile(path).has_value();
}

ScopedOverride::ScopedOverride(std::string path, std::optional<std::string> text) : m_path(std::move(path)) {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    auto [entry, inserted] = state.overrides.try_emplace(m_path);
    if (!inserted) {
        m_hadPrevious = true;
        m_previous = std::move(entry->second);
    }
    entry->second = std::move(text);
}

ScopedOverride::~ScopedOverride() {
    auto& state = Current();
    std::lock_guard lock(state.mutex);
    // The flag tells an earlier override that hid the resource (nullopt) from no override at all;
    // m_previous alone is empty in both cases.
    if (m_hadPrevious) {
        state.overrides[m_path] = std::move(m_previous);
    } else {
        state.overrides.erase(m_path);
    }
}

}  // namespace engine::Resources
