#pragma once

// The platform's bridge to the classes and objects of the Android runtime, reached through JNI.
// The Android backend hands over the VM and the running activity once it has them; the queries
// then ask Android afresh at every call. Any failure on the way (a class, field or method that does
// not exist, an exception thrown in Java, no activity handed over yet) is cleared and logged, and
// the query yields nothing, so a caller never sees a pending Java exception.
//
// Defined when building for Android, and on the host when TB_ANDROID_JNI is set, where the tests
// run it against a desktop JVM; elsewhere there is nothing to ask.

#include <optional>

#if defined(__ANDROID__) && !defined(TB_ANDROID_JNI)
#define TB_ANDROID_JNI 1
#endif

#if TB_ANDROID_JNI
#include <jni.h>
#endif

namespace engine::android {

#if TB_ANDROID_JNI
// Keeps a global reference to the activity until the next call; (nullptr, nullptr) lets it go.
// Call it on a thread attached to the VM (the backend's main thread is).
void setActivity(JavaVM* vm, jobject activity);
#endif

// The running activity's UI mode manager's getCurrentModeType().
std::optional<int> currentUiModeType();

// A static int field of a class, named with dots ("android.content.res.Configuration") or slashes.
// Framework classes are found from any thread; the app's own classes only from a thread that Java
// started or the backend attached, since a freshly attached thread sees the system class loader.
std::optional<int> staticIntField(const char* className, const char* field);

}  // namespace engine::android
