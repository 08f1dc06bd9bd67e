#include "game/common/AndroidUtils.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

#if TB_ANDROID_JNI
#include <optional>
#endif

namespace game {

bool AndroidUtils::IsAndroidTv([[maybe_unused]] const engine::Platform& platform) {
#if TB_ANDROID_JNI
    // The television constant is Android's own, read at every call rather than written in here. A
    // bridge step that fails (the bridge has logged it) leaves the touch controls in, which a phone
    // needs and a television can live with.
    const std::optional<int> modeType = engine::android::currentUiModeType();
    if (!modeType)
        return false;
    const std::optional<int> television =
        engine::android::staticIntField("android.content.res.Configuration", "UI_MODE_TYPE_TELEVISION");
    return television && *modeType == *television;
#else
    return platform.isTelevision();
#endif
}

}  // namespace game
