// The words the game sets over its pictures (the rules card, the loading banner, the oxygen icon's
// "2", the win panel's title): measured in the very fonts the window draws with, each stays inside
// its picture on one line at its own size, and uses only characters the browser's fonts keep.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/Art.h"
#include "content/HudArt.h"
#include "content/MenuArt.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/common/PictureWords.h"
#include "game/hud/GuiPosition.h"
#include "game/hud/GuiScore.h"
#include "tests/e2e/level_support.h"
#include "tests/support/Files.h"

namespace {

// The code points of the UTF-8 `text`; a byte that starts no sequence comes out as -1.
std::vector<long> codePoints(const std::string& text) {
    std::vector<long> out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80           ? 1
                           : (byte >> 5) == 0x6  ? 2
                           : (byte >> 4) == 0xE  ? 3
                           : (byte >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(-1);
            ++i;
            continue;
        }
        long c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        out.push_back(c);
        i += size_t(length);
    }
    return out;
}

// The characters the browser build keeps of its fonts, read from the build's own list.
std::vector<std::pair<long, long>> webFontRanges() {
    std::ifstream in(std::string(TB_SOURCE_DIR) + "/cmake/Web.cmake");
    std::stringstream text;
    text << in.rdbuf();
    std::smatch found;
    const std::string all = text.str();
    std::vector<std::pair<long, long>> ranges;
    if (!std::regex_search(all, found, std::regex("TB_WEB_FONT_CHARACTERS \"([^\"]*)\"")))
        return ranges;
    const std::string list = found[1];
    const std::regex range("U\\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?");
    for (std::sregex_iterator it(list.begin(), list.end(), range), end; it != end; ++it) {
        const long lo = std::stol((*it)[1], nullptr, 16);
        ranges.emplace_back(lo, (*it)[2].matched ? std::stol((*it)[2], nullptr, 16) : lo);
    }
    return ranges;
}

class Fonts {
public:
    Fonts() { started_ = TTF_Init() == 0; }
    ~Fonts() {
        if (started_)
            TTF_Quit();
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The size of the one-line box the window draws `text` in; false when the font cannot be opened.
    bool measure(const std::string& text, int pixelSize, bool bold, int& width, int& height) const {
        if (!started_)
            return false;
        const std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> font(
            TTF_OpenFont(bold ? TB_FONT_BOLD_PATH : TB_FONT_PATH, pixelSize), TTF_CloseFont);
        return font && TTF_SizeUTF8(font.get(), text.c_str(), &width, &height) == 0;
    }

private:
    bool started_ = false;
};

bool inside(const engine::Rect& r, engine::Vec2 size) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= size.x && r.y + r.height <= size.y;
}

void expectInWebFonts(const std::string& text) {
    static const std::vector<std::pair<long, long>> ranges = webFontRanges();
    ASSERT_FALSE(ranges.empty()) << "cmake/Web.cmake lists no characters";
    for (const long c : codePoints(text)) {
        bool kept = false;
        for (const auto& [lo, hi] : ranges)
            kept = kept || (c >= lo && c <= hi);
        EXPECT_TRUE(kept) << "character " << c << " is not in the browser's fonts";
    }
}

TEST(PictureWords, StayInsideTheirPicturesOnOneLineInTheBrowsersCharacters) {
    const Fonts fonts;
    struct Picture {
        const char* name;
        game::PictureWords words;
        engine::Vec2 size;  // as drawn
    };
    const Picture pictures[] = {
        {"rules card", content::art::rulesWords(), {1920, 1080}},
        {"loading banner", content::art::loadingWords(), {1920, 200}},
        {"energy frame", content::art::energyFrameWords(), {450, 128}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        EXPECT_FALSE(picture.words.empty());
        for (const game::PictureWord& word : picture.words) {
            SCOPED_TRACE(word.text);
            ASSERT_TRUE(word.style);
            EXPECT_FALSE(word.text.empty());
            expectInWebFonts(word.text);
            const engine::Rect& r = word.rect;
            EXPECT_TRUE(inside(r, picture.size));
            int width = 0, height = 0;
            ASSERT_TRUE(fonts.measure(word.text, word.style->fontSize, word.style->bold, width, height));
            EXPECT_LE(float(width), r.width) << "wider than its place";
            // The line's box where the window puts it in its rectangle, and its shadow, in the picture.
            const int column = int(word.style->alignment) % 3;
            const float x = column == 0   ? r.x
                            : column == 1 ? r.x + (r.width - float(width)) / 2
                                          : r.x + r.width - float(width);
            const engine::Rect box{x, r.y + (r.height - float(height)) / 2, float(width), float(height)};
            EXPECT_TRUE(inside(box, picture.size));
            if (word.shadow) {
                EXPECT_TRUE(
                    inside({box.x + word.shadowOffset.x, box.y + word.shadowOffset.y, box.width, box.height},
                           picture.size));
            }
        }
    }
}

// Painted words would have been in the picture; live ones must be wired to their screens.
TEST(PictureWords, EachPictureIsDrawnWithItsWords) {
    const auto drawnAfter = [](const engine::Gui& gui, const engine::TextureRef& picture,
                               const std::string& text) {
        bool pictureSeen = false;
        for (const engine::GuiDrawCommand& c : gui.drawList()) {
            pictureSeen = pictureSeen || (c.texture && c.texture == picture);
            if (pictureSeen && c.kind == engine::DrawKind::Label && c.text == text)
                return true;
        }
        return false;
    };
    {
        SCOPED_TRACE("the rules card of a first start");
        testsupport::TempDir temp("tb-words");
        engine::Runtime runtime;
        engine::HeadlessBackend backend;
        runtime.platform().setDataDirectory(temp.path().string());
        backend.attach(runtime);
        content::registerScenes(runtime, {});
        runtime.loadSceneNow(0);
        double dt = 0;
        backend.beginFrame(runtime, dt);
        runtime.frame(dt);
        backend.endFrame(runtime);
        for (const game::PictureWord& word : content::art::rulesWords())
            EXPECT_TRUE(drawnAfter(runtime.gui(), content::textures().rules, word.text)) << word.text;
    }
    leveltest::Level level("3,7,7,7,7,7,7,7,7,7-\n1,7,7,7,7,7,7,7,7,7-\n1,7,7,7,7,7,7,7,7,7");
    level.runUntil([] { return false; }, 1.0 / 60);
    EXPECT_TRUE(drawnAfter(level.runtime.gui(), content::textures().loadingBanner, "LOADING\u2026"));
    // The "2" stands inside the oxygen icon's frame once the frame has slid in, not alone on the
    // screen before it (nor is it the countdown's).
    const auto twoInFrame = [&] {
        const engine::GuiDrawCommand* frame = nullptr;
        for (const engine::GuiDrawCommand& c : level.runtime.gui().drawList()) {
            if (c.texture == content::textures().energyFrame)
                frame = &c;
            else if (frame && c.kind == engine::DrawKind::Label && c.text == "2")
                return frame->rect.contains({c.rect.x, c.rect.y}) &&
                       frame->rect.contains({c.rect.x + c.rect.width, c.rect.y + c.rect.height});
        }
        return false;
    };
    EXPECT_TRUE(level.runUntil(twoInFrame, 10));
    // Before the frame has a place on the screen, its words have none either.
    leveltest::Level early("3,7,7,7,7,7,7,7,7,7");
    // At 3 s the HUD shows and the countdown says "3"; the frame slides in at 4.5 s.
    early.runUntil([] { return false; }, 3);
    for (const engine::GuiDrawCommand& c : early.runtime.gui().drawList())
        EXPECT_NE(c.text, "2");
}

TEST(PictureWords, TheWinPanelsTitleAndLabelsShowAtTheirOwnSize) {
    const Fonts fonts;
    leveltest::Level level("3,7,7,7,7,7,7,7,7,7");
    // Hidden until the finish, so looked up among every object.
    engine::GameObject* panel = nullptr;
    for (const auto& o : level.runtime.activeScene()->objects())
        if (o->name() == "WinPanel")
            panel = o.get();
    ASSERT_TRUE(panel);
    bool titled = false;
    for (const engine::GameObject* child : panel->children()) {
        const auto* label = child->getComponent<engine::UiText>();
        if (!label)
            continue;
        SCOPED_TRACE(child->name());
        titled = titled || label->text == "WELL DONE!";
        expectInWebFonts(label->text);
        int width = 0, height = 0;
        ASSERT_TRUE(fonts.measure(label->text, label->fontSize, label->bold, width, height));
        // A label too wide for its box is drawn smaller than its design.
        EXPECT_LE(float(width), label->size.x);
    }
    EXPECT_TRUE(titled);
}

// The level's name stands between the points and the progress bar: the longest names, "Level10" to
// "Level15", ran under the bar's end at their full size.
TEST(HudWords, TheLevelsNameEndsShortOfTheProgressBar) {
    const Fonts fonts;
    for (const char* name : {"Level1", "Level15", "Daily"}) {
        SCOPED_TRACE(name);
        leveltest::Level level("1,0,0,0,0,0,0,0,0,0-\n1,0,0,0,0,0,0,0,0,0");
        auto* score = level.component<game::GuiScore>("GuiScore");
        auto* bar = level.component<game::GuiPosition>("GuiPosition");
        ASSERT_TRUE(score && bar);
        level.runUntil([] { return false; }, 0.1);
        score->levelName = name;
        level.runUntil([] { return false; }, 6);  // the HUD shown and slid in
        bool drawn = false;
        for (const engine::GuiDrawCommand& c : level.runtime.gui().drawList()) {
            if (c.kind != engine::DrawKind::Label || c.text != name)
                continue;
            drawn = true;
            int width = 0, height = 0;
            ASSERT_TRUE(fonts.measure(c.text, c.style.fontSize, c.style.bold, width, height));
            EXPECT_LE(c.rect.x + float(width), bar->positionBar.x) << "at size " << c.style.fontSize;
        }
        EXPECT_TRUE(drawn);
    }
}

}  // namespace
