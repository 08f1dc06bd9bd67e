// The native television query against a real JVM (the desktop's libjvm) with stand-in Android
// classes: a television, a phone, classes and fields that do not exist, Java calls that throw, and a
// thread the VM has never seen. Built twice, once with Android's jni.h and once with the JDK's.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "game/common/AndroidUtils.h"
#include "game/common/GameState.h"
#include "game/hud/GuiPauseButton.h"
#include "tests/game/hud_fixture.h"

#ifndef TB_JNI_CLASS_PATH
#error "TB_JNI_CLASS_PATH names the stand-in classes"
#endif

namespace {

// Android's and the JDK's jni.h declare JNI_CreateJavaVM's second parameter differently.
template <class EnvParam>
jint createVm(jint (*create)(JavaVM**, EnvParam, void*), JavaVM** vm, JNIEnv** env, void* args) {
    // EnvParam is deduced from the function passed in, JNIEnv** with Android's header and void**
    // with the JDK's, so one call site compiles against both.
    return create(vm, reinterpret_cast<EnvParam>(env), args);
}

// One VM a process, as JNI allows; it lives until the process ends.
JavaVM* vm() {
    // The static is initialised once, so a failed creation is remembered as null and not tried
    // again.
    static JavaVM* const instance = [] {
        std::string classPath = std::string("-Djava.class.path=") + TB_JNI_CLASS_PATH;
        // The options point into classPath, which must therefore outlive the JNI_CreateJavaVM
        // call. -Xrs keeps the VM from taking over some of the process's signals.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes creation fail instead of being silently dropped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (createVm(&JNI_CreateJavaVM, &created, &env, &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return instance;
}

// GetEnv succeeds only on a thread attached to the VM; the thread that created it is. Null means
// no VM or an unattached thread.
JNIEnv* mainEnv() {
    void* env = nullptr;
    return vm() && vm()->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// Written out as numbers so the expectations do not depend on the bridge; the first test compares
// two of them with the constants read through it.
constexpr int kNormal = 1, kDesk = 2, kTelevision = 4, kWatch = 6;

class TvQuery : public hudtest::GameFixture {
protected:
    JNIEnv* env = nullptr;
    jobject activity = nullptr;
    engine::ScopedLogCapture log;

    void SetUp() override {
        hudtest::GameFixture::SetUp();
        env = mainEnv();
        // A fatal failure here skips the test's body but not TearDown, which leaves env alone as
        // long as activity is null.
        ASSERT_NE(env, nullptr) << "no JVM";
    }
    void TearDown() override {
        // Without this the next test would start with this one's activity, and those that expect
        // none would fail.
        engine::android::setActivity(nullptr, nullptr);
        if (activity)
            env->DeleteLocalRef(activity);
        hudtest::GameFixture::TearDown();
    }

    // Hands the bridge a stand-in activity whose UI mode manager reports `mode`.
    void handOver(int mode) {
        // An assertion that fails here only leaves this helper, not the test. The previous
        // reference is overwritten, so a test that hands over repeatedly deletes it first.
        const jclass cls = env->FindClass("com/tumbleberry/rush/jnitest/FakeActivity");
        ASSERT_NE(cls, nullptr);
        activity = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(I)V"), jint(mode));
        env->DeleteLocalRef(cls);
        ASSERT_NE(activity, nullptr);
        engine::android::setActivity(vm(), activity);
    }
    // Only "Z" and "I" fit: any signature not starting with Z is written as an int. The caller
    // must set the matching member of the union.
    void setField(const char* name, const char* signature, jvalue value) {
        const jclass cls = env->GetObjectClass(activity);
        const jfieldID id = env->GetFieldID(cls, name, signature);
        ASSERT_NE(id, nullptr) << name;
        if (signature[0] == 'Z')
            env->SetBooleanField(activity, id, value.z);
        else
            env->SetIntField(activity, id, value.i);
        env->DeleteLocalRef(cls);
    }
    int intField(const char* name) {
        const jclass cls = env->GetObjectClass(activity);
        const jint v = env->GetIntField(activity, env->GetFieldID(cls, name, "I"));
        env->DeleteLocalRef(cls);
        return v;
    }

    // Asks through the game's own call, so the tests cover the path from there down to the Java
    // objects.
    bool isTv() { return game::AndroidUtils::IsAndroidTv(runtime.platform()); }
};

struct ModeCase {
    int mode;
    bool television;
};

// Mode 0 must come back as a value, not as nullopt: an activity that reports zero differs from a
// query that failed.
TEST_F(TvQuery, OnlyTheTelevisionModeTypeIsATelevision) {
    const ModeCase cases[] = {
        {kTelevision, true}, {kNormal, false}, {kDesk, false}, {kWatch, false}, {0, false}};
    for (const ModeCase& c : cases) {
        handOver(c.mode);
        EXPECT_EQ(engine::android::currentUiModeType(), std::optional<int>(c.mode));
        EXPECT_EQ(isTv(), c.television) << "mode " << c.mode;
        // Nulled after deletion so that TearDown does not delete the same reference again.
        env->DeleteLocalRef(activity);
        activity = nullptr;
    }
    // The television constant is Android's, read at run time.
    EXPECT_EQ(engine::android::staticIntField("android.content.res.Configuration", "UI_MODE_TYPE_TELEVISION"),
              std::optional<int>(kTelevision));
    // Slashes here and dots above: both spellings of a class name must be accepted.
    EXPECT_EQ(engine::android::staticIntField("android/content/res/Configuration", "UI_MODE_TYPE_WATCH"),
              std::optional<int>(kWatch));
}

// The mode changes on the same activity, so a remembered first answer would fail the second check.
// Two queries must also show as two service lookups.
TEST_F(TvQuery, EveryCallAsksAndroidAfresh) {
    handOver(kTelevision);
    EXPECT_TRUE(isTv());
    setField("mode", "I", jvalue{.i = kNormal});
    EXPECT_FALSE(isTv());
    EXPECT_EQ(intField("servicesAsked"), 2);
}

TEST_F(TvQuery, MissingClassesAndFieldsYieldNothingAndLeaveNoPendingException) {
    // Asked before any handover, so even a class that exists yields nothing.
    EXPECT_EQ(engine::android::staticIntField("android.content.res.Configuration", "UI_MODE_TYPE_TELEVISION"),
              std::nullopt);
    EXPECT_TRUE(log.contains("no VM handed over"));
    handOver(kTelevision);
    const std::pair<const char*, const char*> cases[] = {
        {"android.content.res.NoSuchConfiguration", "UI_MODE_TYPE_TELEVISION"},
        {"android.content.res.Configuration", "NO_SUCH_FIELD"},
        {"android.content.Context", "UI_MODE_SERVICE"},  // there, but not an int
        {"", "UI_MODE_TYPE_TELEVISION"},
    };
    for (const auto& [cls, field] : cases) {
        EXPECT_EQ(engine::android::staticIntField(cls, field), std::nullopt) << cls << "." << field;
        // A failed class or field lookup leaves a Java exception pending, and most JNI calls are
        // not allowed until it is cleared.
        EXPECT_FALSE(env->ExceptionCheck()) << cls << "." << field;
    }
    EXPECT_EQ(engine::android::staticIntField(nullptr, "X"), std::nullopt);
    EXPECT_TRUE(log.contains("android: class android.content.res.NoSuchConfiguration threw"));
}

struct FailureCase {
    const char* field;
    const char* logged;
};

TEST_F(TvQuery, AFailingCallOnTheWayIsNoTelevisionAndIsLogged) {
    const FailureCase cases[] = {
        {"managerThrows", "getCurrentModeType() threw"},
        {"serviceThrows", "getSystemService(UI_MODE_SERVICE) threw"},
        {"noService", "getSystemService(UI_MODE_SERVICE) gave nothing"},
    };
    for (const FailureCase& c : cases) {
        // A fresh activity for each case, so only one switch is on at a time.
        handOver(kTelevision);
        setField(c.field, "Z", jvalue{.z = JNI_TRUE});
        EXPECT_EQ(engine::android::currentUiModeType(), std::nullopt) << c.field;
        EXPECT_FALSE(isTv()) << c.field;
        EXPECT_FALSE(env->ExceptionCheck()) << c.field;
        // The three texts differ, so a line logged for an earlier case cannot satisfy a later one.
        EXPECT_TRUE(log.contains(c.logged)) << c.field;
        env->DeleteLocalRef(activity);
        activity = nullptr;
    }
}

TEST_F(TvQuery, AnActivityWithoutServicesOrNoneAtAllIsNoTelevision) {
    EXPECT_FALSE(isTv());
    EXPECT_TRUE(log.contains("no activity handed over"));

    // A plain Object has no getSystemService, so the lookup of the method itself fails, a step
    // earlier than in the failure cases above.
    const jclass objectClass = env->FindClass("java/lang/Object");
    activity = env->NewObject(objectClass, env->GetMethodID(objectClass, "<init>", "()V"));
    env->DeleteLocalRef(objectClass);
    engine::android::setActivity(vm(), activity);
    EXPECT_FALSE(isTv());
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("method getSystemService threw"));
}

TEST_F(TvQuery, AThreadTheVmHasNotSeenIsAttachedForTheQueryAndDetachedAfter) {
    handOver(kTelevision);
    // Both start at the value the test rejects, so a worker that never wrote them would fail it.
    jint before = JNI_OK, after = JNI_OK;
    bool television = false;
    std::thread worker([&] {
        void* unused = nullptr;
        before = vm()->GetEnv(&unused, JNI_VERSION_1_6);
        // A JNI local reference is valid only on the thread that made it, so this passes only if
        // the bridge keeps one usable across threads.
        television = isTv();
        after = vm()->GetEnv(&unused, JNI_VERSION_1_6);
    });
    worker.join();
    // Detached before shows that the query had to attach the thread itself; detached after shows
    // that it undid this.
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_TRUE(television);
    EXPECT_EQ(after, JNI_EDETACHED);
    // The activity handed over on the main thread is still good there.
    EXPECT_TRUE(isTv());
}

// Runs the same HUD under both modes. The normal mode is the control: it proves that the button is
// drawn when nothing suppresses it.
TEST_F(TvQuery, TheHudOfATelevisionLeavesOutItsTouchButtons) {
    // The platform's own profile says phone; the answer comes from Android.
    runtime.platform().setDevice(engine::DeviceKind::Phone);
    for (const ModeCase& c : {ModeCase{kTelevision, true}, ModeCase{kNormal, false}}) {
        handOver(c.mode);
        game::GuiPauseButton* buttons = nullptr;
        load(
            [&](engine::Scene& s) {
                buttons = &hudtest::addElement<game::GuiPauseButton>(s);
                buttons->Pause = hudtest::texture("pause");
                buttons->Menu = hudtest::texture("menu");
                buttons->Mute = hudtest::texture("mute");
            },
            c.television ? "Level1" : "Level2");
        // Switched on in both cases, so an empty draw list comes from the television answer and
        // not from a hidden button.
        state().guiPauseButton.IsShowing = true;
        steps(1);
        EXPECT_EQ(buttons->isAndroidTV, c.television);
        EXPECT_EQ(drawsOf(buttons->Pause).empty(), c.television);
        env->DeleteLocalRef(activity);
        activity = nullptr;
    }
}

}  // namespace
