/*
 * Opens and closes a panel object and flips the two stored sound choices. No copy of a choice is
 * held here: a toggle reads SoundSettings, writes the opposite back, and the captions are then
 * read from the same place, so text and stored state stay in step.
 */
#include "screens/SettingsPanel.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/SoundSettings.h"

namespace game {

SettingsPanel::SettingsPanel(Authoring authoring)
    : m_open(authoring.open),
      m_panel(authoring.panel),
      m_sound(authoring.sound),
      m_soundCaption(authoring.soundCaption),
      m_music(authoring.music),
      m_musicCaption(authoring.musicCaption),
      m_close(authoring.close),
      m_captions(std::move(authoring.captions)) {
    // The check reads the raw pointers in the parameter, which moving its captions out has left
    // intact.
    if (!authoring.open || !authoring.panel || !authoring.sound || !authoring.soundCaption ||
        !authoring.music || !authoring.musicCaption || !authoring.close)
        throw std::invalid_argument(
            "SettingsPanel needs its button, its panel, both switches and a close button");
}

bool SettingsPanel::IsOpen() const { return m_panel && m_panel->ActiveSelf(); }

// Uses the buttons unchecked because the constructor refuses null ones; OnDisable tests each
// reference before detaching from it.
void SettingsPanel::OnEnable() {
    m_open->OnClick().AddListener(this, &SettingsPanel::Open);
    m_close->OnClick().AddListener(this, &SettingsPanel::Close);
    m_sound->OnClick().AddListener(this, &SettingsPanel::ToggleSound);
    m_music->OnClick().AddListener(this, &SettingsPanel::ToggleMusic);
    ShowCaptions();
}

void SettingsPanel::OnDisable() {
    if (m_open) m_open->OnClick().RemoveListener(this, &SettingsPanel::Open);
    if (m_close) m_close->OnClick().RemoveListener(this, &SettingsPanel::Close);
    if (m_sound) m_sound->OnClick().RemoveListener(this, &SettingsPanel::ToggleSound);
    if (m_music) m_music->OnClick().RemoveListener(this, &SettingsPanel::ToggleMusic);
}

void SettingsPanel::Update() {
    if (IsOpen() && engine::Input::KeyReleasedThisFrame(engine::Key::Escape)) Close();
}

void SettingsPanel::Open() {
    // Refreshed before the panel appears, so it comes up with captions that match the stored
    // choices, even if they were changed elsewhere meanwhile.
    ShowCaptions();
    if (m_panel) m_panel->SetActive(true);
}

void SettingsPanel::Close() {
    if (m_panel) m_panel->SetActive(false);
}

void SettingsPanel::ToggleSound() {
    // A choice never stored counts as on, so the first click on a fresh install turns the sound
    // off.
    SoundSettings::SetSoundOn(!SoundSettings::SoundOn());
    ShowCaptions();
}

void SettingsPanel::ToggleMusic() {
    SoundSettings::SetMusicOn(!SoundSettings::MusicOn());
    ShowCaptions();
}

void SettingsPanel::ShowCaptions() {
    if (m_soundCaption)
        m_soundCaption->SetText(SoundSettings::SoundOn() ? m_captions.soundOn : m_captions.soundOff);
    if (m_musicCaption)
        m_musicCaption->SetText(SoundSettings::MusicOn() ? m_captions.musicOn : m_captions.musicOff);
}

}  // namespace game
