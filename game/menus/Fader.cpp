#include "game/menus/Fader.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace game {

void Fader::FadeIn() {
    done = false;
    alphaFadeValue = 1;
    fadeDir = -1;
}

void Fader::FadeOut() {
    done = false;
    alphaFadeValue = 0;
    alphaOut = 0.95f;
    fadeDir = 1;
}

void Fader::FadeOut50() {
    done = false;
    alphaFadeValue = 0;
    alphaOut = 0.5f;
    fadeDir = 1;
}

void Fader::Start() {
    FadeIn();
}

void Fader::Update() {
    // Scaled time, so a fade and a routine waiting game time stay in step.
    alphaFadeValue += fadeDir * (time().deltaTime() / fadeTime);
    alphaFadeValue = std::clamp(alphaFadeValue, 0.0f, alphaOut);

    // The fade-in announces itself a little before it is clear, then goes on clearing.
    if (alphaFadeValue < 0.05f && fadeDir == -1 && !done) {
        done = true;
        FadeInDone.raise();
    }
    if (fadeDir == 1 && alphaFadeValue >= alphaOut && !done) {
        alphaFadeValue = alphaOut;
        engine::Log::info(std::to_string(alphaFadeValue));
        done = true;
        FadeOutDone.raise();
    }
}

void Fader::OnGUI() {
    if (alphaFadeValue <= 0)
        return;
    const float a = alphaFadeValue;
    gui().setColor(engine::Color{a, a, a, a});
    gui().DrawTexture(engine::Rect{0, 0, float(platform().screenWidth()), float(platform().screenHeight())},
                      blackTexture);
}

}  // namespace game
