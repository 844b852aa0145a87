/*
 * Builds the consent popup and the canvas it sits in as scene objects made of rectangles, images,
 * labels and buttons. BuildConsentPopup first adds up the panel's height, then walks down the
 * panel with a running `top` offset and hands each row to a helper that places it that far below
 * the upper edge. The sum and the walk must stay in step: a row added to one has to be added to
 * the other. A choice button closes the popup with its own answer, while a link button only opens
 * its address and leaves the popup as it is.
 */
#include "modules/user_consent/popups/ConsentPopup.h"

#include "engine/core/Ref.h"
#include "engine/platform/Device.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace MirelModules::UserConsent {

namespace {

// Above the game's own interface, so the popup is drawn over it and catches the pointer first.
constexpr int kCanvasSortOrder = 1000;

constexpr float kPanelWidth = 460.0f;
constexpr float kPadding = 30.0f;
constexpr float kTitleHeight = 56.0f;
constexpr float kLineHeight = 34.0f;
constexpr float kButtonHeight = 72.0f;
// Also the space above the row of links and between neighbouring links.
constexpr float kButtonGap = 16.0f;
constexpr float kLinkHeight = 40.0f;
constexpr float kOutline = 3.0f;

constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
// Must stay opaque: it also covers the inside of an outlined button, where a see-through colour
// would let the outline's colour shine through.
constexpr engine::Color kPanel{0.13f, 0.15f, 0.2f, 1.0f};
constexpr engine::Color kFilled{0.18f, 0.62f, 0.32f, 1.0f};
constexpr engine::Color kOutlineColour{0.78f, 0.8f, 0.85f, 1.0f};
constexpr engine::Color kText = engine::Color::White();
constexpr engine::Color kPlainText{0.7f, 0.72f, 0.78f, 1.0f};
constexpr engine::Color kLink{0.45f, 0.72f, 1.0f, 1.0f};
// For buttons that show no face of their own but still need an image to catch the pointer.
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// A child whose rectangle is anchored at the top centre of its parent, `top` pixels down.
engine::SceneObject& TopAnchoredChild(engine::SceneObject& parent, std::string name, float top,
                                      engine::Vec2 size) {
    engine::SceneObject& child = parent.CreateChild(std::move(name));
    // The offset is that of the child's centre, so half its height is added: the title, 56 high at
    // top 30, gets 58.
    child.AddBehaviour<engine::RectTransform>(size).SetAnchor({0.5f, 0.0f}, {0.0f, top + size.y * 0.5f});
    return child;
}

void AddLabel(engine::SceneObject& parent, std::string name, std::string text, float top, float height,
              int fontSize) {
    engine::SceneObject& object =
        TopAnchoredChild(parent, std::move(name), top, {kPanelWidth - 2 * kPadding, height});
    object.AddBehaviour<engine::Label>(std::move(text), fontSize).SetColor(kText);
}

// A child filling its parent, `inset` pixels in from every edge.
engine::SceneObject& FillingChild(engine::SceneObject& parent, std::string name, float inset = 0.0f) {
    engine::SceneObject& child = parent.CreateChild(std::move(name));
    // The anchors sit on opposite corners of the parent, so the child follows the parent's size.
    // The last argument is added to that size: an inset of 3 takes 6 off the width and the height,
    // 3 at each edge.
    child.AddBehaviour<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                                                           {-2.0f * inset, -2.0f * inset});
    return child;
}

void AddChoice(engine::SceneObject& panel, ConsentPopup& popup, const ConsentPopupContent::Choice& choice,
               float top) {
    engine::SceneObject& object =
        TopAnchoredChild(panel, choice.caption, top, {kPanelWidth - 2 * kPadding, kButtonHeight});
    const ChoiceLook look = LookOf(choice.answer);
    // The button's own image catches the pointer; an outline is the panel's colour inside a frame.
    object.AddBehaviour<engine::Image>(look == ChoiceLook::Filled     ? kFilled
                                       : look == ChoiceLook::Outlined ? kOutlineColour
                                                                      : kClear);
    if (look == ChoiceLook::Outlined)
        FillingChild(object, "Inside", kOutline).AddBehaviour<engine::Image>(kPanel);
    auto& button = object.AddBehaviour<engine::Button>();
    // The listener outlives this call, so it holds a Ref and tests it at the click: once the popup
    // is gone, a click does nothing.
    const engine::Ref<ConsentPopup> target(popup);
    // Copied by value, because `choice` refers into content that may be a temporary, gone long
    // before the click.
    const EConsent answer = choice.answer;
    button.OnClick().AddListener([target, answer] {
        if (target) target->Close(answer);
    });

    engine::SceneObject& caption = FillingChild(object, "Caption");
    caption.AddBehaviour<engine::Label>(choice.caption, look == ChoiceLook::Plain ? 26 : 30)
        .SetColor(look == ChoiceLook::Plain ? kPlainText : kText);
}

// The links share one row, each a caption in the link colour over a thin underline.
void AddLinks(engine::SceneObject& panel, const std::vector<ConsentPopupContent::Link>& links, float top) {
    const float rowWidth = kPanelWidth - 2 * kPadding;
    // Equal cells: two links get 400 / 2 = 200 pixels each. The list must not be empty, which the
    // caller checks before calling.
    const float width = rowWidth / static_cast<float>(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        engine::SceneObject& object = panel.CreateChild(links[i].caption);
        // The button is one gap narrower than its cell, so two links are 184 wide with 16 between
        // them. Their centres, counted from the middle of the row, are -200 + 200 * 0.5 = -100 and
        // -200 + 200 * 1.5 = 100.
        object.AddBehaviour<engine::RectTransform>(engine::Vec2{width - kButtonGap, kLinkHeight})
            .SetAnchor({0.5f, 0.0f},
                       {-rowWidth * 0.5f + width * (static_cast<float>(i) + 0.5f), top + kLinkHeight * 0.5f});
        object.AddBehaviour<engine::Image>(kClear);
        // The listener needs its own copy: `links` is a local list of BuildConsentPopup and no
        // longer exists when the button is clicked.
        const std::string url = links[i].url;
        object.AddBehaviour<engine::Button>().OnClick().AddListener([url] { engine::OpenUrl(url); });

        FillingChild(object, "Caption").AddBehaviour<engine::Label>(links[i].caption, 22).SetColor(kLink);
        engine::SceneObject& underline = object.CreateChild("Underline");
        // Anchored to the button's bottom edge and raised 4 pixels from it.
        underline.AddBehaviour<engine::RectTransform>(engine::Vec2{width - 2 * kButtonGap, 2.0f})
            .SetAnchor({0.5f, 1.0f}, {0.0f, -4.0f});
        underline.AddBehaviour<engine::Image>(kLink);
    }
}

}  // namespace

ChoiceLook LookOf(EConsent answer) {
    switch (answer) {
        case EConsent::ACCEPT:
            return ChoiceLook::Filled;
        case EConsent::DENY:
            return ChoiceLook::Outlined;
        // CANCEL lands here, as does any answer without a case of its own.
        default:
            return ChoiceLook::Plain;
    }
}

void BuildConsentPopup(engine::SceneObject& root, const ConsentPopupContent& content) {
    // Added before the rows, since each choice button needs the popup it is to close.
    auto& popup = root.AddBehaviour<ConsentPopup>();

    std::vector<ConsentPopupContent::Link> links;
    // Links without an address are dropped before anything is measured, so neither the height nor
    // the cell width counts them. If one of two is missing, the other gets the whole row; if both
    // are, the row and its gap vanish.
    for (const auto& link : content.links) {
        if (!link.url.empty()) links.push_back(link);
    }
    const float linksHeight = links.empty() ? 0.0f : kLinkHeight + kButtonGap;
    // The last gap is taken off because no button follows it. With three lines, links and three
    // choices: 30 + 56 + 102 + 56 + 30 + 264 + 30 - 16 = 552. The walk below puts the last
    // button's lower edge at 522, which leaves the padding of 30.
    const float height = kPadding + kTitleHeight + kLineHeight * static_cast<float>(content.lines.size()) +
                         linksHeight + kPadding +
                         (kButtonHeight + kButtonGap) * static_cast<float>(content.choices.size()) +
                         kPadding - kButtonGap;
    root.AddBehaviour<engine::RectTransform>(engine::Vec2{kPanelWidth, height})
        .SetAnchor({0.5f, 0.5f}, {0.0f, 0.0f});
    root.AddBehaviour<engine::Image>(kPanel);

    float top = kPadding;
    AddLabel(root, "Title", content.title, top, kTitleHeight, 40);
    top += kTitleHeight;
    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        AddLabel(root, "Line" + std::to_string(i + 1), content.lines[i], top, kLineHeight, 26);
        top += kLineHeight;
    }
    if (!links.empty()) {
        top += kButtonGap;
        AddLinks(root, links, top);
        top += kLinkHeight;
    }
    top += kPadding;
    for (const auto& choice : content.choices) {
        AddChoice(root, popup, choice, top);
        top += kButtonHeight + kButtonGap;
    }
}

void BuildConsentCanvas(engine::SceneObject& root) {
    const engine::DeviceInfo& device = engine::Device();
    // The screen size is read once, when the canvas is built.
    root.AddBehaviour<engine::Canvas>(device.screenWidth, device.screenHeight).SetSortOrder(kCanvasSortOrder);

    engine::SceneObject& backdrop = root.CreateChild("Backdrop");
    backdrop.AddBehaviour<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    backdrop.AddBehaviour<engine::Image>(kBackdrop);
}

}  // namespace MirelModules::UserConsent
