#pragma once
// The module's own consent popup: a panel with a title, a few lines of text, links to the texts it
// asks the player to accept, and one button per answer, each calling Close with its answer. The
// buttons look different by what they do: accepting is a filled button, refusing an outlined one,
// putting off a plain caption.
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
    // Opened in the browser (engine::OpenUrl); a link without an address is left out.
    struct Link {
        std::string caption;
        std::string url;
    };
    std::string title;
    std::vector<std::string> lines;
    // Side by side under the lines.
    std::vector<Link> links;
    // Laid out top to bottom in this order.
    std::vector<Choice> choices;
};

// How a choice's button looks, by its answer.
enum class ChoiceLook { Filled, Outlined, Plain };
ChoiceLook LookOf(EConsent answer);

// Builds the popup under `root` (the root of a popup template): a ConsentPopup, its panel, the
// "Title" label, "Line1".."LineN" labels, a link button per link and a button per choice, each named
// after its caption.
void BuildConsentPopup(engine::SceneObject& root, const ConsentPopupContent& content);

// The canvas the popups are placed in: the size of the device's screen, drawn over every other
// interface, with a dimmed backdrop that keeps the pointer from what lies below.
void BuildConsentCanvas(engine::SceneObject& root);

}  // namespace MirelModules::UserConsent
