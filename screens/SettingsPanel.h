#pragma once
// The start view's settings: a button opens a small panel with a switch for the sound effects and
// one for the music (each caption says what is on), and a button that closes it again, as Escape
// (a phone's back key) does. The choices are kept between runs (SoundSettings).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class SettingsPanel final : public engine::Behaviour {
public:
    struct Captions {
        std::string soundOn;
        std::string soundOff;
        std::string musicOn;
        std::string musicOff;
    };
    struct Authoring {
        engine::Button* open = nullptr;
        // The panel object, shown and hidden; it holds the switches and the close button.
        engine::SceneObject* panel = nullptr;
        engine::Button* sound = nullptr;
        engine::Label* soundCaption = nullptr;
        engine::Button* music = nullptr;
        engine::Label* musicCaption = nullptr;
        engine::Button* close = nullptr;
        Captions captions;
    };

    // Every part is required.
    explicit SettingsPanel(Authoring authoring);

    bool IsOpen() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Open();
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ShowCaptions();

    engine::Ref<engine::Button> m_open;
    engine::Ref<engine::SceneObject> m_panel;
    engine::Ref<engine::Button> m_sound;
    engine::Ref<engine::Label> m_soundCaption;
    engine::Ref<engine::Button> m_music;
    engine::Ref<engine::Label> m_musicCaption;
    engine::Ref<engine::Button> m_close;
    Captions m_captions;
};

}  // namespace game
