#pragma once
// The module's own consent popup: a panel with a title, a few lines of text and one button per
// answer, each calling Close with its answer.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "modules/user_consent/AUserConsentPopup.h"

namespace MirelModules::UserConsent {

class ConsentPopup final : public AUserConsentPopup {};

struct ConsentPopupContent {
    struct Choice {
        std::string caption;
        EConsent answer;
    };
    std::string title;
    std::vector<std::string> lines;
    // Laid out top to bottom in this order.
    std::vector<Choice> choices;
};

// Builds the popup under `root` (the root of a popup template): a ConsentPopup, its panel, the
// "Title" label, "Line1".."LineN" labels and a button per choice named after its caption.
void BuildConsentPopup(engine::SceneObject& root, const ConsentPopupContent& content);

// The canvas the popups are placed in: the size of the device's screen, drawn over every other
// interface, with a dimmed backdrop that keeps the pointer from what lies below.
void BuildConsentCanvas(engine::SceneObject& root);

}  // namespace MirelModules::UserConsent
