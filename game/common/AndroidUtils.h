#pragma once

// Is the device an Android television? On Android the answer comes from the UI mode service through
// the platform's bridge, asked afresh at every call, and is false when the bridge cannot answer;
// elsewhere the platform's device profile answers (the --tv option).

namespace engine {
class Platform;
}

namespace game {

class AndroidUtils {
public:
    static bool IsAndroidTv(const engine::Platform& platform);
};

}  // namespace game
