#pragma once
// Readable type names for error messages ("game::LevelStartedSignal", not a mangled symbol).
#include <string>
#include <typeinfo>

namespace engine::di {

std::string ReadableTypeName(const std::type_info& type);

template <typename T>
std::string TypeNameOf() {
    return ReadableTypeName(typeid(T));
}

}  // namespace engine::di
