#include "engine/platform/AndroidBridge.h"

#if TB_ANDROID_JNI

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::android {
namespace {

// What the Android backend handed over. Process-wide because the VM and the activity are: there is
// one of each for the life of the app, and the queries are free functions.
struct Handover {
    JavaVM* vm = nullptr;
    jobject activity = nullptr;  // a global reference, owned here
};

Handover& handover() {
    static Handover state;
    return state;
}

// Android's jni.h takes AttachCurrentThread's first parameter as JNIEnv**, the desktop JVM's as void**;
// exactly one of these overloads fits the header at hand.
template <class Vm>
auto attachThread(Vm* vm, JNIEnv** env) -> decltype(vm->AttachCurrentThread(env, nullptr)) {
    return vm->AttachCurrentThread(env, nullptr);
}
template <class Vm>
auto attachThread(Vm* vm, JNIEnv** env)
    -> decltype(vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr)) {
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

// The calling thread's JNIEnv. A thread the VM does not know yet is attached for the length of one
// query and detached again, which also frees every local reference made meanwhile.
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        if (!vm_)
            return;
        void* env = nullptr;
        const jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
        if (rc == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (rc == JNI_EDETACHED && attachThread(vm_, &env_) == JNI_OK) {
            attached_ = true;
        } else {
            env_ = nullptr;
        }
    }
    ~ThreadEnv() {
        if (attached_)
            vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// A local reference deleted when it goes out of scope. The main thread never returns to Java while
// the game runs, so its local references would otherwise pile up until the table overflows.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_)
            env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// True when the step went through. A pending exception is cleared before anything else, since no
// other JNI call is legal while one is pending; a missing result counts as a failure too.
bool succeeded(JNIEnv* env, bool hasResult, std::string_view step) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::warning("android: " + std::string(step) + " threw");
        return false;
    }
    if (!hasResult) {
        Log::warning("android: " + std::string(step) + " gave nothing");
        return false;
    }
    return true;
}

// FindClass wants slashes; the names people write have dots.
std::string binaryName(std::string_view className) {
    std::string name(className);
    for (char& c : name)
        if (c == '.')
            c = '/';
    return name;
}

}  // namespace

void setActivity(JavaVM* vm, jobject activity) {
    Handover& state = handover();
    if (state.activity) {
        const ThreadEnv old(state.vm);
        if (JNIEnv* env = old.get())
            env->DeleteGlobalRef(state.activity);
        state.activity = nullptr;
    }
    state.vm = vm;
    if (!vm || !activity)
        return;
    const ThreadEnv current(vm);
    if (JNIEnv* env = current.get())
        state.activity = env->NewGlobalRef(activity);
    if (!state.activity)
        Log::warning("android: cannot keep a reference to the activity");
}

std::optional<int> currentUiModeType() {
    const Handover& state = handover();
    if (!state.activity) {
        Log::warning("android: no activity handed over; the UI mode is unknown");
        return std::nullopt;
    }
    const ThreadEnv thread(state.vm);
    JNIEnv* env = thread.get();
    if (!env)
        return std::nullopt;

    const LocalRef<jclass> context(env, env->FindClass("android/content/Context"));
    if (!succeeded(env, bool(context), "class android.content.Context"))
        return std::nullopt;
    const jfieldID serviceField =
        env->GetStaticFieldID(context.get(), "UI_MODE_SERVICE", "Ljava/lang/String;");
    if (!succeeded(env, serviceField != nullptr, "field Context.UI_MODE_SERVICE"))
        return std::nullopt;
    const LocalRef<jobject> serviceName(env, env->GetStaticObjectField(context.get(), serviceField));
    if (!succeeded(env, bool(serviceName), "Context.UI_MODE_SERVICE"))
        return std::nullopt;

    const LocalRef<jclass> activityClass(env, env->GetObjectClass(state.activity));
    if (!succeeded(env, bool(activityClass), "class of the activity"))
        return std::nullopt;
    const jmethodID getSystemService =
        env->GetMethodID(activityClass.get(), "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    if (!succeeded(env, getSystemService != nullptr, "method getSystemService"))
        return std::nullopt;
    const LocalRef<jobject> manager(
        env, env->CallObjectMethod(state.activity, getSystemService, serviceName.get()));
    if (!succeeded(env, bool(manager), "getSystemService(UI_MODE_SERVICE)"))
        return std::nullopt;

    const LocalRef<jclass> managerClass(env, env->GetObjectClass(manager.get()));
    if (!succeeded(env, bool(managerClass), "class of the UI mode manager"))
        return std::nullopt;
    const jmethodID getCurrentModeType = env->GetMethodID(managerClass.get(), "getCurrentModeType", "()I");
    if (!succeeded(env, getCurrentModeType != nullptr, "method getCurrentModeType"))
        return std::nullopt;
    const jint modeType = env->CallIntMethod(manager.get(), getCurrentModeType);
    if (!succeeded(env, true, "getCurrentModeType()"))
        return std::nullopt;
    return int(modeType);
}

std::optional<int> staticIntField(const char* className, const char* field) {
    if (!className || !field)
        return std::nullopt;
    const ThreadEnv thread(handover().vm);
    JNIEnv* env = thread.get();
    if (!env) {
        Log::warning("android: no VM handed over; cannot read " + std::string(className) + "." + field);
        return std::nullopt;
    }
    const std::string where = std::string(className) + "." + field;
    const LocalRef<jclass> cls(env, env->FindClass(binaryName(className).c_str()));
    if (!succeeded(env, bool(cls), "class " + std::string(className)))
        return std::nullopt;
    const jfieldID id = env->GetStaticFieldID(cls.get(), field, "I");
    if (!succeeded(env, id != nullptr, "field " + where))
        return std::nullopt;
    const jint value = env->GetStaticIntField(cls.get(), id);
    if (!succeeded(env, true, where))
        return std::nullopt;
    return int(value);
}

}  // namespace engine::android

#endif  // TB_ANDROID_JNI
