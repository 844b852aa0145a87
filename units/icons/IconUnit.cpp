/*
 * Highlights the icon standing at the strip's marker and announces a newly selected kind.
 * LateUpdate does the work each frame: it measures the distance, decides on a selection and
 * restarts the artwork's glides. Tap only sets the strip moving and leaves m_tapped for LateUpdate
 * to use up on arrival. The last selected kind is shared by all icons, so the same kind is not
 * announced twice in a row. Construct has to supply the signal bus before a selection can fire.
 */
#include "units/icons/IconUnit.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputState.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollStrip.h"

namespace game {

IconUnit::EType IconUnit::s_lastSelectedType = IconUnit::EType::Locked;

IconUnit::IconUnit(EType type, engine::SceneObject* weaponCenter)
    : m_type(type), m_weaponCenter(weaponCenter) {
    if (weaponCenter == nullptr) throw std::invalid_argument("IconUnit needs the strip's centre marker");
}

void IconUnit::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>());
}

void IconUnit::Construct(engine::di::SignalBus& signalBus) {
    m_signalBus = &signalBus;
    // The static value outlives a level; without this reset, choosing the previous level's last
    // kind again would announce nothing.
    s_lastSelectedType = EType::Locked;
}

engine::ScrollStrip* IconUnit::Strip() const {
    // The strip is the icon's row's parent.
    engine::SceneObject* row = Owner().Parent();
    return row != nullptr && row->Parent() != nullptr ? row->Parent()->GetBehaviour<engine::ScrollStrip>()
                                                      : nullptr;
}

void IconUnit::Tap() {
    if (!m_weaponCenter) return;
    engine::ScrollStrip* strip = Strip();
    if (strip == nullptr) return;
    // The signed way from icon to marker: a marker at x 300 and an icon at 180 give a glide of
    // 120.
    strip->GlideBy(m_weaponCenter->Position().x - Owner().Position().x);
    m_tapped = true;
}

void IconUnit::LateUpdate() {
    if (!m_weaponCenter) return;
    const engine::Vec3 icon = Owner().Position();
    const engine::Vec3 centre = m_weaponCenter->Position();
    // Height is left out. With the marker at x 300, an icon at 265 (35 away) is at the centre and
    // one at 264 (36 away) is not.
    m_distance = std::fabs(icon.x - centre.x);

    if (IsAtCentre()) {
        // Brought here by a tap, or by the strip settling after a swipe.
        const engine::ScrollStrip* strip = Strip();
        const bool arrived = m_tapped || (strip != nullptr && strip->SettledThisFrame());
        // Used up even when the kind was already selected, so an old tap cannot select the icon on
        // a later pass.
        m_tapped = false;
        if (m_type != s_lastSelectedType && (engine::Input::PrimaryReleasedThisFrame() || arrived)) {
            // Stored before the signal goes out, so a listener that reads LastSelectedType() gets
            // the new kind.
            s_lastSelectedType = m_type;
            IconUnitSelectedSignal selected;
            selected.Type = m_type;
            m_signalBus->Fire(selected);
        }
        // Started anew every frame: the artwork glides to the target and settles 0.1 s after the strip
        // comes to rest.
        // Last frame's glides would only be overridden by these (later tweens apply last): they stop.
        StopGlides();
        // Only the height comes from the marker; x and z stay the icon's, so the artwork keeps
        // moving with its icon.
        for (engine::SceneObject* child : Owner().Children()) {
            m_glides.push_back(
                engine::Tweens::MoveAlong(*child, {engine::Vec3{icon.x, centre.y, icon.z}}, Duration));
            m_glides.push_back(
                engine::Tweens::ScaleTo(*child, {HighlightScale, HighlightScale, 1.0f}, Duration));
        }
    } else {
        // Away from the centre the artwork returns to the icon's own origin and to normal size.
        StopGlides();
        for (engine::SceneObject* child : Owner().Children()) {
            m_glides.push_back(engine::Tweens::MoveAlong(*child, {engine::Vec3{0.0f, 0.0f, 0.0f}}, Duration,
                                                         engine::TweenSpace::Local));
            m_glides.push_back(engine::Tweens::ScaleTo(*child, {1.0f, 1.0f, 1.0f}, Duration));
        }
    }
}

void IconUnit::StopGlides() {
    for (engine::Tween& glide : m_glides) glide.Kill();
    m_glides.clear();
}

}  // namespace game
