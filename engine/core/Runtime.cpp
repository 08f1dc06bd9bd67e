/*
 * Sets up and tears down the runtime's facilities, runs actions by name and draws seeded random
 * numbers. Every draw advances one shared state, so call order decides what each caller gets. The
 * log's clock reads this runtime's time, so the destructor removes it before the members go.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"

namespace engine {

// A name may be bound more than once; invoke runs the earliest entry still held.
void ActionRegistry::bind(std::string name, const void* owner, std::function<void()> action) {
    entries_.push_back({std::move(name), owner, std::move(action)});
}

void ActionRegistry::unbind(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

bool ActionRegistry::invoke(std::string_view name) {
    for (const Entry& e : entries_) {
        if (e.name == name) {
            auto action = e.action;  // the action may unbind itself
            action();
            return true;
        }
    }
    return false;
}

bool ActionRegistry::has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

Runtime::Runtime(RuntimeOptions options)
    : options_(options),
      input_(std::make_unique<Input>()),
      gui_(std::make_unique<Gui>()),
      ui_(std::make_unique<Ui>(*this)),
      tweens_(std::make_unique<Tweens>()),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      audio_(std::make_unique<Audio>(*this)),
      platform_(std::make_unique<Platform>()) {
    reseed(options.seed);
    Log::setClock([this](double& real, double& game) {
        real = time_.unscaledTime();
        game = time_.time();
    });
}

Runtime::~Runtime() {
    // The facilities still exist here, as members are destroyed only after this body.
    unloadScene();
    Log::setClock({});
}

unsigned Runtime::random() {
    // xorshift32: small, fast and the same everywhere, so seeded runs repeat.
    unsigned x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    return x;
}

int Runtime::randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // For 2 and 5 the remainder is 0 to 2, giving 2 to 4.
    return minInclusive + int(random() % unsigned(maxExclusive - minInclusive));
}

float Runtime::randomValue() {
    // A float holds 24 bits exactly, so the largest result, 16777215/16777216, stays below 1.
    return float(random() >> 8) / float(1u << 24);
}

void Runtime::reseed(unsigned seed) {
    // A zero state would stay zero through every shift and xor, so seed 0 gets a fixed non-zero
    // one.
    rng_ = seed ? seed : 0x9e3779b9u;
}

}  // namespace engine
