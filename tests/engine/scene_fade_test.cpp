// The fade through black between scenes that a window asks for: the old scene plays on while it
// darkens, the load waits for the black, and the new scene clears in; without it a load happens at
// the end of the frame that asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

struct Fading {
    engine::Runtime runtime;
    explicit Fading(float seconds) {
        runtime.addScene("A", [](engine::Scene&) {});
        runtime.addScene("B", [](engine::Scene&) {});
        runtime.setSceneFade(seconds);
        runtime.loadSceneNow(0);
    }
    // Frames of 1/60 s until B is the active scene; the opacity drawn in each.
    std::vector<float> untilLoaded() {
        std::vector<float> seen;
        runtime.loadScene("B");
        for (int i = 0; i < 120 && runtime.activeSceneName() == "A"; ++i) {
            runtime.frame(1.0 / 60);
            seen.push_back(runtime.sceneFadeOpacity());
        }
        return seen;
    }
};

TEST(SceneFade, TheOldSceneDarkensForTheFadeThenTheNewOneClearsIn) {
    Fading f(0.3f);
    const std::vector<float> out = f.untilLoaded();
    ASSERT_EQ(f.runtime.activeSceneName(), "B");
    EXPECT_NEAR(double(out.size()), 0.3 * 60, 2) << "the load waits for the black";
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    EXPECT_GT(out[out.size() - 2], 0.85f);
    std::vector<float> in;
    for (int i = 0; i < 30; ++i) {
        f.runtime.frame(1.0 / 60);
        in.push_back(f.runtime.sceneFadeOpacity());
    }
    EXPECT_GT(in.front(), 0.85f);
    EXPECT_TRUE(std::is_sorted(in.rbegin(), in.rend()));
    EXPECT_EQ(in.back(), 0);
    EXPECT_EQ(f.runtime.scenesLoaded(), (std::vector<std::string>{"A", "B"}));
}

TEST(SceneFade, WithoutItTheLoadComesAtTheEndOfTheFrameAndNothingCovers) {
    Fading f(0);
    const std::vector<float> out = f.untilLoaded();
    EXPECT_EQ(out, (std::vector<float>{0}));
}

}  // namespace
