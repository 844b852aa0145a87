#pragma once
// SHA-256 and HMAC-SHA-256 (FIPS 180-4, RFC 2104), for deriving identifiers that must not reveal
// their source. Not for bulk data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::crypto {

using Digest256 = std::array<std::uint8_t, 32>;

Digest256 Sha256(std::string_view data);
Digest256 HmacSha256(std::string_view key, std::string_view message);
std::string ToHex(const std::uint8_t* bytes, std::size_t count);

}  // namespace engine::crypto
