#pragma once
// Identity of a handler made of an object and one of its member functions, so that the same pair
// given to an unsubscribe call finds the subscription it made. Used by listener lists (the signal bus, wired
// events).
#include <array>
#include <cstring>
#include <typeindex>
#include <typeinfo>

namespace engine {

class HandlerKey {
public:
    template <typename Object, typename Member>
    static HandlerKey Of(const Object* object, Member member) {
        static_assert(sizeof(Member) <= kMemberBytes, "member function pointer larger than expected");
        HandlerKey key;
        key.m_object = object;
        key.m_memberType = std::type_index(typeid(Member));
        std::memcpy(key.m_member.data(), &member, sizeof(Member));
        return key;
    }

    bool operator==(const HandlerKey& other) const {
        return m_object == other.m_object && m_memberType == other.m_memberType && m_member == other.m_member;
    }
    const void* Object() const { return m_object; }

private:
    static constexpr std::size_t kMemberBytes = 4 * sizeof(void*);
    HandlerKey() = default;

    const void* m_object = nullptr;
    std::type_index m_memberType = std::type_index(typeid(void));
    std::array<unsigned char, kMemberBytes> m_member{};
};

}  // namespace engine
