/*
 * Answers whether the device is a television: Android builds ask the system's UI mode service
 * through the Java bridge, and other builds pass on the platform's own answer.
 */
#include "game/menus/AndroidUtils.h"

#include "engine/platform/Platform.h"

#ifdef __ANDROID__
#include "engine/platform/AndroidBridge.h"
#endif

namespace game {

bool AndroidUtils::IsAndroidTv(const engine::Platform& platform) {
#ifdef __ANDROID__
    // Failures of the bridge go to the caller, as on the device.
    using engine::android::JavaClass;
    const auto activity = JavaClass("com.tumbleberry.rush.PlayerActivity").getStaticObject("currentActivity");
    const auto service = JavaClass("android.content.Context").getStaticObject("UI_MODE_SERVICE");
    // getSystemService is an instance method, so the lookup starts from the current activity.
    const auto uiMode = activity.callObject("getSystemService", service);
    const int modeType = uiMode.callInt("getCurrentModeType");
    // Read from the Android class, so no copy of the constant is kept here.
    const int television = JavaClass("android.content.res.Configuration").getStaticInt("UI_MODE_TYPE_TELEVISION");
    return modeType == television;
#else
    return platform.isTelevision();
#endif
}

}  // namespace game
