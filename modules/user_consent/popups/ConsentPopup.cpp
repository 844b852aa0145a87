#include "modules/user_consent/popups/ConsentPopup.h"

#include "engine/core/Ref.h"
#include "engine/platform/Device.h"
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
constexpr float kButtonGap = 16.0f;

constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kPanel{0.13f, 0.15f, 0.2f, 1.0f};
constexpr engine::Color kButton{0.25f, 0.45f, 0.8f, 1.0f};
constexpr engine::Color kText = engine::Color::White();

// A child whose rectangle is anchored at the top centre of its parent, `top` pixels down.
engine::SceneObject& TopAnchoredChild(engine::SceneObject& parent, std::string name, float top,
                                      engine::Vec2 size) {
    engine::SceneObject& child = parent.CreateChild(std::move(name));
    child.AddBehaviour<engine::RectTransform>(size).SetAnchor({0.5f, 0.0f}, {0.0f, top + size.y * 0.5f});
    return child;
}

void AddLabel(engine::SceneObject& parent, std::string name, std::string text, float top, float height,
              int fontSize) {
    engine::SceneObject& object =
        TopAnchoredChild(parent, std::move(name), top, {kPanelWidth - 2 * kPadding, height});
    object.AddBehaviour<engine::Label>(std::move(text), fontSize).SetColor(kText);
}

void AddChoice(engine::SceneObject& panel, ConsentPopup& popup, const ConsentPopupContent::Choice& choice,
               float top) {
    engine::SceneObject& object =
        TopAnchoredChild(panel, choice.caption, top, {kPanelWidth - 2 * kPadding, kButtonHeight});
    object.AddBehaviour<engine::Image>(kButton);
    auto& button = object.AddBehaviour<engine::Button>();
    const engine::Ref<ConsentPopup> target(popup);
    const EConsent answer = choice.answer;
    button.OnClick().AddListener([target, answer] {
        if (target) target->Close(answer);
    });

    engine::SceneObject& caption = object.CreateChild("Caption");
    caption.AddBehaviour<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    caption.AddBehaviour<engine::Label>(choice.caption, 30).SetColor(kText);
}

}  // namespace

void BuildConsentPopup(engine::SceneObject& root, const ConsentPopupContent& content) {
    auto& popup = root.AddBehaviour<ConsentPopup>();

    const float height =
        kPadding + kTitleHeight + kLineHeight * static_cast<float>(content.lines.size()) + kPadding +
        (kButtonHeight + kButtonGap) * static_cast<float>(content.choices.size()) + kPadding - kButtonGap;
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
    top += kPadding;
    for (const auto& choice : content.choices) {
        AddChoice(root, popup, choice, top);
        top += kButtonHeight + kButtonGap;
    }
}

void BuildConsentCanvas(engine::SceneObject& root) {
    const engine::DeviceInfo& device = engine::Device();
    root.AddBehaviour<engine::Canvas>(device.screenWidth, device.screenHeight).SetSortOrder(kCanvasSortOrder);

    engine::SceneObject& backdrop = root.CreateChild("Backdrop");
    backdrop.AddBehaviour<engine::RectTransform>().SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    backdrop.AddBehaviour<engine::Image>(kBackdrop);
}

}  // namespace MirelModules::UserConsent
