#pragma once
// The view and popup manager. Views are objects with a View, registered by name. Popups are
// templates registered by name: showing one creates it from its template under the manager's
// object (usually the canvas) with a short animation; hiding it by name animates it out and
// destroys it. A popup stops acting the moment it is hidden: its behaviours other than those that
// draw it are disabled (their routines end), and its graphics stop catching the pointer. A popup
// that is already shown is not created twice.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/WiredEvent.h"

namespace engine {

class View;

class ViewManager : public Behaviour {
public:
    // --- views ---
    void RegisterView(std::string name, View& view);
    // nullptr (and a logged error) for an unknown name.
    View* GetView(std::string_view name) const;
    bool IsViewVisible(std::string_view name) const;
    void ShowView(std::string_view name, bool animated = true);
    void HideView(std::string_view name, bool animated = true);
    // Hides every visible view, in registration order.
    void HideAllViews(bool animated = true);

    // --- popups ---
    void RegisterPopup(std::string name, Template popupTemplate);
    bool HasPopup(std::string_view name) const;
    // The popup's object: newly created, or the one already shown. nullptr (and a logged error) for
    // a name that was never registered.
    SceneObject* ShowPopup(std::string_view name);
    // Does nothing when the popup is not shown.
    void HidePopup(std::string_view name);
    // Hides every shown popup, in registration order.
    void HideAllPopups();
    bool IsPopupShown(std::string_view name) const;
    SceneObject* GetPopup(std::string_view name) const;

    // Raised with the popup's name after it is created and after it starts hiding.
    WiredEvent<const std::string&>& OnPopupShown() { return m_onPopupShown; }
    WiredEvent<const std::string&>& OnPopupHidden() { return m_onPopupHidden; }

private:
    struct Popup {
        std::string name;
        Template recipe;
        Ref<SceneObject> instance;
    };
    Popup* FindPopup(std::string_view name);
    const Popup* FindPopup(std::string_view name) const;

    std::vector<std::pair<std::string, Ref<View>>> m_views;
    std::vector<Popup> m_popups;
    WiredEvent<const std::string&> m_onPopupShown;
    WiredEvent<const std::string&> m_onPopupHidden;
};

}  // namespace engine
