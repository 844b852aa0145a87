#include "modules/analytics/InsertId.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <random>

namespace MirelModules::Analytics {

namespace {

// Bumped in the child of every fork(): a generator copied into a child would go on to make the
// very ids its parent makes, so each generator seeds itself again when it sees a new count.
std::atomic<unsigned> g_forks{0};

unsigned Forks() {
#ifndef __EMSCRIPTEN__  // a browser page never forks
    static const bool registered = [] {
        pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
        return true;
    }();
    (void)registered;
#endif
    return g_forks.load(std::memory_order_relaxed);
}

std::mt19937_64 Seeded() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
}

std::mt19937_64& Generator() {
    // One per thread, seeded from the system's entropy; the game's own seeded generator is left
    // alone so that ids never change what a seeded run plays.
    thread_local unsigned seededAt = Forks();
    thread_local std::mt19937_64 generator = Seeded();
    if (const unsigned now = Forks(); now != seededAt) {
        generator = Seeded();
        seededAt = now;
    }
    return generator;
}

void AppendHex(std::string& text, std::uint64_t bits, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) text.push_back(kDigits[(bits >> (4 * i)) & 0xF]);
}

}  // namespace
std::string NewInsertId() {
    std::uint64_t high = Generator()();
    std::uint64_t low = Generator()();
    high = (high & ~0xF000ull) | 0x4000ull;                // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
    std::string text;
    text.reserve(36);
    AppendHex(text, high >> 32, 8);
    text.push_back('-');
    AppendHex(text, high >> 16, 4);
    text.push_back('-');
    AppendHex(text, high, 4);
    text.push_back('-');
    AppendHex(text, low >> 48, 4);
    text.push_back('-');
    AppendHex(text, low, 12);
    return text;
}

}  // namespace MirelModules::Analytics
