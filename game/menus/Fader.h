#pragma once

// A full-screen picture laid over the scene at a varying opacity: the scene fades in from opaque when
// it starts, and fades out to a set opacity on request (the exit of the main menu).

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/StaticEvent.h"
#include "engine/gui/Gui.h"

namespace game {

class Fader : public engine::Behaviour {
public:
    using DoneAction = std::function<void()>;

    float alphaFadeValue = 0;
    engine::TextureRef blackTexture;  // scene
    float fadeDir = -1;
    float fadeTime = 1;
    bool done = false;
    // Each fader raises its own events: they belong to the object, not to the class.
    engine::StaticEvent<Fader> FadeInDone;
    engine::StaticEvent<Fader> FadeOutDone;
    float alphaOut = 1;

    void FadeIn();
    void FadeOut();
    void FadeOut50();
    // True exactly when the overlay is fully clear.
    bool Done() const { return alphaFadeValue == 0; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace game
