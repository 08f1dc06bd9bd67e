// The generated pictures and sounds: whole, distinct, made once per process, and sounds that start
// and stop without a click and never clip; styles handed out fresh so one scene's tint stays its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content/Art.h"

namespace {

TEST(Pictures, AreWholeDistinctAndMadeOnce) {
    const auto all = content::allTextures();
    std::set<uint64_t> ids;
    std::set<std::string> names;
    for (const engine::TextureRef& t : all) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name);
        ASSERT_GT(t->width, 0);
        ASSERT_GT(t->height, 0);
        EXPECT_EQ(t->pixels().size(), size_t(t->width) * size_t(t->height) * 4);
        bool visible = false;
        for (size_t i = 3; i < t->pixels().size() && !visible; i += 4)
            visible = t->pixels()[i] > 0;
        EXPECT_TRUE(visible) << "a picture that shows nothing";
        ids.insert(t->id);
        names.insert(t->name);
    }
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(names.size(), all.size());
    // A second scene load gets the same pictures, not new copies for the renderer to upload again.
    EXPECT_EQ(content::textures().pauseButton.get(), content::textures().pauseButton.get());
    EXPECT_EQ(content::allTextures()[0].get(), all[0].get());
}

TEST(Pictures, TheFaderIsOpaqueBlack) {
    const engine::TextureRef& black = content::textures().black;
    for (size_t i = 0; i < black->pixels().size(); i += 4) {
        EXPECT_EQ(black->pixels()[i] | black->pixels()[i + 1] | black->pixels()[i + 2], 0);
        EXPECT_EQ(black->pixels()[i + 3], 255);
    }
}

TEST(Sounds, AreShortAudibleUnclippedAndStartAndEndSilently) {
    const auto all = content::allSounds();
    std::set<std::string> names;
    for (const engine::AudioClipRef& clip : all) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name);
        ASSERT_FALSE(clip->pcm().empty());
        EXPECT_GT(clip->lengthSeconds(), 0.03f);
        EXPECT_LT(clip->lengthSeconds(), 1.5f);
        int peak = 0;
        for (int16_t s : clip->pcm())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_LT(std::abs(int(clip->pcm().front())), 200) << "starts with a click";
        EXPECT_LT(std::abs(int(clip->pcm().back())), 200) << "ends with a click";
        names.insert(clip->name);
    }
    EXPECT_EQ(names.size(), all.size());
    // Each is its own sound, not one clip under several names.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i]->pcm(), all[j]->pcm()) << all[i]->name << " and " << all[j]->name;
    EXPECT_EQ(content::sounds().shot.get(), all[0].get());
}

TEST(Sounds, WhatHurtsIsLouderThanWhatIsCollectedAndTheClickIsSoftest) {
    auto peak = [](const engine::AudioClipRef& clip) {
        int p = 0;
        for (int16_t s : clip->pcm())
            p = std::max(p, std::abs(int(s)));
        return p;
    };
    const content::Sounds& s = content::sounds();
    // Each list is quieter than the one before it.
    const std::vector<std::vector<engine::AudioClipRef>> loudestFirst = {
        {s.bomb, s.death}, {s.shieldPickup, s.oxygen1, s.oxygen2, s.points}, {s.shot, s.uiClick}};
    for (size_t i = 1; i < loudestFirst.size(); ++i)
        for (const auto& louder : loudestFirst[i - 1])
            for (const auto& softer : loudestFirst[i])
                EXPECT_GT(peak(louder), peak(softer))
                    << louder->name << " should be louder than " << softer->name;
}

TEST(Styles, EachCallHandsOutItsOwnSoATintDoesNotLeak) {
    const content::HudStyles first = content::makeHudStyles();
    const content::HudStyles second = content::makeHudStyles();
    first.scoreZ1->normal.textColor = engine::Color::rgb(0, 255, 0);
    EXPECT_EQ(second.scoreZ1->normal.textColor, engine::Color::white());
    // Font sizes are layout units and fit the rectangles the HUD draws into.
    EXPECT_LE(first.scoreZ0->fontSize, 128);
    EXPECT_LE(first.counterZ0->fontSize, 500);
    EXPECT_EQ(first.counterZ0->fontSize, first.counterZ1->fontSize) << "the two layers of a label line up";
    EXPECT_EQ(first.energyEmptyZ0->alignment, first.energyEmptyZ1->alignment);
}

}  // namespace
