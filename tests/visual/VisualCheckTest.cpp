/*
 * Checks rendered game moments against stored images, and tests the comparison code itself on
 * small made-up ones. An environment variable decides which of the two VisualCheck tests goes on:
 * normally the manifest's moments are rendered and compared, with a report image for each
 * mismatch; when renewing, the moments are searched for again and the images and manifest
 * replaced. The ImageCompare tests run in both modes and need no game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/visual/ImageCompare.h"
#include "tests/visual/VisualMoments.h"

namespace game::visual {
namespace {

namespace fs = std::filesystem;

// Where a failed check leaves its report images: beside the test binary.
fs::path ReportDir() { return fs::current_path() / "visual-differences"; }

// Only the exact value "1" switches to renewing; unset, empty or "true" keeps the checking mode.
bool Renewing() {
    const char* renew = std::getenv("SIEGE_RENEW_VISUAL_REFERENCES");
    return renew != nullptr && std::string(renew) == "1";
}

// Each seeded moment, rendered now, against its reference image in the tree.
TEST(VisualCheck, EveryMomentLooksLikeItsReference) {
    if (Renewing()) GTEST_SKIP() << "renewing the references";
    const std::string manifest = ReferenceDir() + "/moments.txt";
    // Until the first references are committed there is nothing to compare with.
    if (!fs::exists(manifest)) GTEST_SKIP() << "no references yet: scripts/renew_visual_references.sh";
    const std::vector<Moment> moments = ReadManifest(manifest);
    // A manifest holding nothing but comments reads as an empty list, and the loop below would
    // then pass without checking anything.
    ASSERT_FALSE(moments.empty());
    for (const Moment& moment : moments) {
        const std::string referencePath = ReferenceDir() + "/" + moment.name + ".png";
        const auto reference = LoadPng(referencePath);
        // A missing reference ends the whole test, while a mismatch below is only recorded, so one
        // run reports every moment that changed.
        ASSERT_TRUE(reference.has_value()) << "no reference " << referencePath;
        const Image actual = RenderMoment(moment);
        const Comparison comparison = Compare(actual, *reference);
        if (Matches(comparison)) continue;
        fs::create_directories(ReportDir());
        const fs::path report = ReportDir() / (moment.name + ".png");
        SavePng(DifferenceReport(actual, *reference), report.string());
        ADD_FAILURE() << moment.name << " (seed " << moment.seed << ", " << moment.at << " s) differs from "
                      << referencePath << ": " << comparison.differing
                      << " pixels beyond the tolerance (at most " << kAllowedDifferingPixels << " may be)"
                      << (comparison.sameSize ? "" : ", another size")
                      << "; the report (now | reference | differences in red) is " << report
                      << ". After an intended change: scripts/renew_visual_references.sh";
    }
}

// Run by scripts/renew_visual_references.sh only: finds the moments again and writes the manifest
// and the reference images into the tree.
TEST(VisualCheck, Renew) {
    if (!Renewing())
        GTEST_SKIP() << "set SIEGE_RENEW_VISUAL_REFERENCES=1 (scripts/renew_visual_references.sh)";
    // The search comes before any deletion: it throws when a moment is not found, and the old
    // references are then still in place.
    const std::vector<Moment> moments = FindMoments();
    fs::create_directories(ReferenceDir());
    for (const auto& entry : fs::directory_iterator(ReferenceDir())) {
        // Old images go first, so a renamed or dropped moment leaves no stray reference behind.
        if (entry.path().extension() == ".png") fs::remove(entry.path());
    }
    for (const Moment& moment : moments)
        SavePng(RenderMoment(moment), ReferenceDir() + "/" + moment.name + ".png");
    WriteManifest(ReferenceDir() + "/moments.txt", moments);
}

// The value fills alpha as well as the colours.
Image Filled(int width, int height, std::uint8_t value) {
    return {width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                      value)};
}

// Changes the colours and leaves alpha alone. The square must lie inside the image, as nothing is
// clipped.
void Square(Image& image, int left, int top, int size, std::uint8_t value) {
    for (int y = top; y < top + size; ++y) {
        for (int x = left; x < left + size; ++x) {
            for (int c = 0; c < 3; ++c) image.rgba[ByteAt(image, x, y, c)] = value;
        }
    }
}

// The comparison lets rasterization noise through and catches a sprite out of place.
TEST(ImageCompare, NoiseMatchesAndAMovedSpriteDoesNot) {
    Image reference = Filled(270, 480, 100);
    Square(reference, 40, 40, 12, 220);
    Image noisy = reference;
    // A step of 7 bytes over 4-byte pixels reaches each channel in turn. Adding 9 stays under the
    // tolerance of 24, and 220 + 9 does not overflow a byte.
    for (std::size_t i = 0; i < noisy.rgba.size(); i += 7)
        noisy.rgba[i] = static_cast<std::uint8_t>(noisy.rgba[i] + 9);
    // A sprite edge a pixel off, as a different rasterizer may draw it.
    for (int y = 40; y < 52; ++y) noisy.rgba[ByteAt(noisy, 52, y)] = 220;
    // Column 52 is just past the square's columns 40 to 51, so 12 pixels are off by 120 in red:
    // beyond the tolerance, but within the 40 pixels allowed.
    EXPECT_TRUE(Matches(Compare(noisy, reference)));

    Image moved = Filled(270, 480, 100);
    Square(moved, 46, 40, 12, 220);
    const Comparison comparison = Compare(moved, reference);
    EXPECT_FALSE(Matches(comparison));
    // Moving by 6 uncovers columns 40 to 45 and newly covers 52 to 57; the overlap is unchanged.
    // That is two strips of 6 x 12, or 144 pixels.
    EXPECT_EQ(comparison.differing, 2 * 6 * 12);

    // One row fewer fails on size alone, though all the shared pixels are equal.
    EXPECT_FALSE(Matches(Compare(Filled(270, 479, 100), reference)));

    const Image report = DifferenceReport(moved, reference);
    ASSERT_EQ(report.width, 3 * 270);
    const auto at = [&](int x, int y) { return &report.rgba[ByteAt(report, x, y)]; };
    // The third panel starts at 2 * 270 = 540, and column 41 lies in the uncovered strip.
    EXPECT_EQ(at(540 + 41, 45)[0], 255) << "the sprite's old place is red";
    EXPECT_EQ(at(540 + 41, 45)[1], 0);
    // Fading divides by four: 100 becomes 25.
    EXPECT_EQ(at(540 + 100, 100)[0], 25) << "the rest is the faded reference";
}

TEST(ImageCompare, DownscalingAveragesBlocksAndPngsRoundTrip) {
    Image image = Filled(4, 2, 0);
    // Alpha stays 0, so the round trip below also requires that colour under full transparency
    // survives.
    Square(image, 0, 0, 2, 200);
    const Image half = Downscale(image, 2);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.rgba[0], 200);
    // Byte 4 is the red of the second pixel, whose block lies wholly outside the square.
    EXPECT_EQ(half.rgba[4], 0);
    // The process id keeps test processes running side by side from sharing the file.
    const fs::path path =
        fs::temp_directory_path() / ("visual-roundtrip-" + std::to_string(::getpid()) + ".png");
    SavePng(image, path.string());
    const auto loaded = LoadPng(path.string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->rgba, image.rgba);
    fs::remove(path);
    EXPECT_FALSE(LoadPng(path.string()).has_value());
}

}  // namespace
}  // namespace game::visual
