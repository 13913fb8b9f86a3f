#pragma once

#include "game/Global/Popup.h"

namespace kv {

class TextureButton;

/// The settings popup (template "UI/Settings", in the popups layer): the
/// toggles `Sounds` and `Vibration`, where a pressed toggle means the setting
/// is off. Each change is saved at once; switching sounds off also silences
/// whatever is playing (the click of the switch itself aside). A press on
/// `Background`, around the panel, or the back request closes it.
class Settings : public Popup {
  public:
    Settings();

    TextureButton* sounds_button() const { return sounds_; }
    TextureButton* vibration_button() const { return vibration_; }

    bool on_back_request() override;
    void _ready() override;

  private:
    void on_sounds_toggled(bool pressed);
    void on_vibration_toggled(bool pressed);
    void on_background_pressed();

    TextureButton* sounds_ = nullptr;
    TextureButton* vibration_ = nullptr;
};

}  // namespace kv
