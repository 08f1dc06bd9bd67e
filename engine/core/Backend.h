#pragma once

// What the app's loop needs of a backend: headless (simulated clock, no window) or the SDL window.
//
//   backend.attach(runtime);                 // screen size, device kind, audio device, renderer, URL opener
//   while (backend.beginFrame(runtime, dt))  // feeds input; dt = real seconds since the last frame
//   {   /* scripted input and the built-in player feed input here */
//       runtime.frame(dt);                   // renders through the Renderer the backend installed
//       backend.endFrame(runtime);           // present, pace
//   }
//   backend.finish(runtime);                 // screenshot, release devices

namespace engine {

class Runtime;

class Backend {
public:
    virtual ~Backend() = default;
    virtual void attach(Runtime& runtime) = 0;
    // False when the player closed the window (or the backend cannot go on).
    virtual bool beginFrame(Runtime& runtime, double& realDeltaSeconds) = 0;
    virtual void endFrame(Runtime& runtime) = 0;
    virtual void finish(Runtime& runtime) {}
    // Real seconds at the start of the current frame, counted as the runtime counts unscaled time, so
    // the report and the log read the same clock: simulated in headless runs (frames / fps), from the
    // first frame in the window (start-up is not play time).
    virtual double realTime() const = 0;
    virtual bool headless() const = 0;
};

}  // namespace engine
