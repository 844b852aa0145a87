#pragma once
// The moments the visual checks look at: each is a seed, a number of autoplayed levels and a game
// time (or a consent popup over the start view). Renewing searches seeds for a run where each
// moment happens and writes them to a manifest beside the reference images; the check renders
// exactly the manifest's moments.
#include <optional>
#include <string>
#include <vector>

#include "tests/visual/ImageCompare.h"

namespace game::visual {

struct Moment {
    std::string name;
    unsigned seed = 1;
    int levels = 1;
    double at = 0.0;
    // "legal" or "ads": that popup over the start view, without the autoplayer.
    std::optional<std::string> showConsent;
};

// The reference folder in the source tree.
std::string ReferenceDir();

// Throws std::runtime_error for a manifest that does not read.
std::vector<Moment> ReadManifest(const std::string& path);
void WriteManifest(const std::string& path, const std::vector<Moment>& moments);

// Finds a seed and time for every moment; throws std::runtime_error naming a moment no searched
// seed shows.
std::vector<Moment> FindMoments();

// The frame of the moment, halved (the size references are kept at). Throws std::runtime_error.
Image RenderMoment(const Moment& moment);

}  // namespace game::visual
