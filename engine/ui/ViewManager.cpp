/*
 * Keeps two name-keyed lists, searched from the front: views, which exist already and are switched
 * on and off, and popups, which are created from a template when shown and destroyed when hidden.
 * View calls resolve the name through GetView and leave the animation to the View. A popup entry
 * holds a reference to its current instance; ShowPopup fills it and HidePopup clears it before the
 * shrink begins, so a popup on its way out already counts as hidden.
 */
#include "engine/ui/ViewManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"

namespace engine {

namespace {
constexpr float kPopupStartScale = 0.8f;

// A hidden popup is only a picture shrinking away: its routines end and its buttons stop answering
// at once, so nothing it started can override what replaced it. Only what draws it stays on, and
// that no longer catches the pointer.
void StopActing(SceneObject& popup) {
    for (Behaviour* behaviour : popup.GetBehavioursInChildren<Behaviour>(true)) {
        // Tested first, so that a graphic stays enabled and keeps drawing during the shrink.
        if (auto* graphic = dynamic_cast<Graphic*>(behaviour)) {
            graphic->SetRaycastTarget(false);
            continue;
        }
        if (dynamic_cast<RectTransform*>(behaviour) != nullptr ||
            dynamic_cast<Renderer2D*>(behaviour) != nullptr)
            continue;
        behaviour->SetEnabled(false);
    }
}
}  // namespace

void ViewManager::RegisterView(std::string name, View& view) {
    for (auto& [existing, ref] : m_views) {
        if (existing == name) {
            // Replaced in place: the name keeps its position in the order HideAllViews follows.
            ref = Ref<View>(view);
            return;
        }
    }
    m_views.emplace_back(std::move(name), Ref<View>(view));
}

View* ViewManager::GetView(std::string_view name) const {
    for (const auto& [existing, ref] : m_views) {
        if (existing == name) return ref.Get();
    }
    Log::Error("No view named " + std::string(name));
    return nullptr;
}

bool ViewManager::IsViewVisible(std::string_view name) const {
    const View* view = GetView(name);
    return view != nullptr && view->IsVisible();
}

void ViewManager::ShowView(std::string_view name, bool animated) {
    if (View* view = GetView(name)) view->Show(animated);
}

void ViewManager::HideView(std::string_view name, bool animated) {
    if (View* view = GetView(name)) view->Hide(animated);
}

void ViewManager::HideAllViews(bool animated) {
    for (const auto& [name, ref] : m_views) {
        // A view that is already shrinking reports itself as not visible, so its hide is not
        // started again.
        if (View* view = ref.Get(); view != nullptr && view->IsVisible()) view->Hide(animated);
    }
}

void ViewManager::RegisterPopup(std::string name, Template popupTemplate) {
    if (Popup* existing = FindPopup(name)) {
        // An instance on screen stays as it is; the new template serves the next creation.
        existing->recipe = std::move(popupTemplate);
        return;
    }
    m_popups.push_back({std::move(name), std::move(popupTemplate), {}});
}

ViewManager::Popup* ViewManager::FindPopup(std::string_view name) {
    for (Popup& popup : m_popups) {
        // Points into m_popups, so a later RegisterPopup that grows the vector can leave it
        // dangling.
        if (popup.name == name) return &popup;
    }
    return nullptr;
}

const ViewManager::Popup* ViewManager::FindPopup(std::string_view name) const {
    return const_cast<ViewManager*>(this)->FindPopup(name);
}

bool ViewManager::HasPopup(std::string_view name) const { return FindPopup(name) != nullptr; }

SceneObject* ViewManager::ShowPopup(std::string_view name) {
    Popup* popup = FindPopup(name);
    if (popup == nullptr || popup->recipe.IsEmpty()) {
        Log::Error("No popup registered as " + std::string(name));
        return nullptr;
    }
    // Returned without a new animation or another shown event.
    if (SceneObject* shown = popup->instance.Get(); shown != nullptr && !shown->IsDestroyPending())
        return shown;
    SceneObject& instance = GetScene().Instantiate(popup->recipe, &Owner());
    popup = FindPopup(name);  // the popup's own start-up may have registered more popups
    popup->instance = Ref<SceneObject>(instance);
    if (View::Animates()) {
        // The template's own scale is the target, so a popup built at 0.5 grows from 0.4 to 0.5.
        const Vec3 resting = instance.LocalScale();
        instance.SetLocalScale(resting * kPopupStartScale);
        TweenManager::Current().ScaleTo(instance, resting, View::kAnimationSeconds);
    }
    // A copy, because a handler that registers popups may move the entry while the event is being
    // raised.
    const std::string shownName = popup->name;
    m_onPopupShown.Invoke(shownName);
    return &instance;
}

void ViewManager::HidePopup(std::string_view name) {
    Popup* popup = FindPopup(name);
    if (popup == nullptr) return;
    SceneObject* instance = popup->instance.Get();
    // From here on ShowPopup creates a fresh instance, even while the old one is still shrinking.
    popup->instance.Reset();
    if (instance == nullptr || instance->IsDestroyPending()) return;
    const std::string hiddenName = popup->name;
    StopActing(*instance);
    TweenManager& tweens = TweenManager::Current();
    // Ends a growth still running from ShowPopup, which would pull against the shrink. It has to
    // come before ScaleTo, or it would kill the new tween as well.
    tweens.KillAll(*instance);
    if (View::Animates()) {
        // Measured from the current scale: a popup hidden at 0.9 of its growth shrinks to 0.72.
        tweens.ScaleTo(*instance, instance->LocalScale() * kPopupStartScale, View::kAnimationSeconds);
        // Removed by the scene's timer rather than by the tween, so it goes even if nothing drives
        // tweens.
        GetScene().Destroy(*instance, View::kAnimationSeconds);
    } else {
        GetScene().Destroy(*instance);
    }
    m_onPopupHidden.Invoke(hiddenName);
}

void ViewManager::HideAllPopups() {
    // Names are collected first because a hidden handler may register popups, which would
    // invalidate a loop over m_popups.
    std::vector<std::string> names;
    for (const Popup& popup : m_popups) names.push_back(popup.name);
    for (const std::string& name : names) HidePopup(name);
}

bool ViewManager::IsPopupShown(std::string_view name) const { return GetPopup(name) != nullptr; }

SceneObject* ViewManager::GetPopup(std::string_view name) const {
    const Popup* popup = FindPopup(name);
    if (popup == nullptr) return nullptr;
    SceneObject* instance = popup->instance.Get();
    // An instance waiting to be destroyed can still be reached through the reference, but counts
    // as not shown.
    return instance != nullptr && !instance->IsDestroyPending() ? instance : nullptr;
}

}  // namespace engine
