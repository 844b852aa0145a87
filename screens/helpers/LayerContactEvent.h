#pragma once
// Invokes a wired event when a contact begins with an object on one of the listed layers (exact,
// case-sensitive names; an empty list never fires). The engine's physics is 2D: EventOnContact
// answers solid contacts and EventOnOverlap sensor (trigger) contacts, where either side may be
// the sensor. The layer looked at is that of the other side's collider object.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"

namespace game {

class LayerContactEvent : public engine::Behaviour {
public:
    engine::WiredEvent<>& WiredEvent() { return m_wiredEvent; }
    const std::vector<std::string>& LayersNames() const { return m_layersNames; }
    void SetLayersNames(std::vector<std::string> names) { m_layersNames = std::move(names); }

    void OnContactBegin2D(const engine::Contact2D& contact) override;

protected:
    LayerContactEvent(std::vector<std::string> layersNames, bool triggerContacts)
        : m_layersNames(std::move(layersNames)), m_triggerContacts(triggerContacts) {}

private:
    engine::WiredEvent<> m_wiredEvent;
    std::vector<std::string> m_layersNames;
    bool m_triggerContacts;
};

class EventOnContact final : public LayerContactEvent {
public:
    explicit EventOnContact(std::vector<std::string> layersNames = {})
        : LayerContactEvent(std::move(layersNames), false) {}
};

class EventOnOverlap final : public LayerContactEvent {
public:
    explicit EventOnOverlap(std::vector<std::string> layersNames = {})
        : LayerContactEvent(std::move(layersNames), true) {}
};

}  // namespace game
