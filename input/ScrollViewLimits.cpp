/*
 * Pulls the scroll target back between two markers on each update: it reads the position, corrects
 * x and writes the whole position back.
 */
#include "input/ScrollViewLimits.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace game {

ScrollViewLimits::ScrollViewLimits(engine::SceneObject* targetScrollView, engine::SceneObject* leftLimit,
                                   engine::SceneObject* rightLimit)
    : m_targetScrollView(targetScrollView), m_leftLimit(leftLimit), m_rightLimit(rightLimit) {
    if (targetScrollView == nullptr || leftLimit == nullptr || rightLimit == nullptr) {
        throw std::invalid_argument("ScrollViewLimits needs a scroll target and both limits");
    }
}

void ScrollViewLimits::Update() {
    // Objects destroyed with their scene leave nothing to limit.
    if (!m_targetScrollView || !m_leftLimit || !m_rightLimit) return;
    m_pos = m_targetScrollView->Position();
    if (m_leftLimit->Position().x > m_pos.x) m_pos.x = m_leftLimit->Position().x;
    // With limits at x = -5 and x = 5, a target at 8 is put at 5 and one at 2 stays.
    if (m_pos.x > m_rightLimit->Position().x) m_pos.x = m_rightLimit->Position().x;
    m_targetScrollView->SetPosition(m_pos);
}

}  // namespace game
