#pragma once

// The map texts of every level, element N for level N, held once and shared by every level scene:
// each scene load would otherwise copy every map, and a large map many times over. Texts given by a
// reader are read the first time they are asked for, so a run reads the maps of the levels it plays.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class MapTexts {
public:
    using Reader = std::function<std::string(size_t level)>;

    MapTexts() = default;
    // Implicit on purpose: a list of texts is what the track builder's field has always taken.
    MapTexts(std::vector<std::string> texts)  // NOLINT(google-explicit-constructor)
        : texts_(std::make_shared<Texts>()) {
        texts_->read.assign(texts.size(), true);
        texts_->text = std::move(texts);
    }
    // `count` texts, each read by `read` once, when it is first asked for.
    MapTexts(size_t count, Reader read) : texts_(std::make_shared<Texts>()) {
        texts_->text.resize(count);
        texts_->read.assign(count, false);
        texts_->reader = std::move(read);
    }

    size_t size() const { return texts_ ? texts_->text.size() : 0; }
    const std::string& operator[](size_t level) const {
        Texts& t = *texts_;
        if (!t.read[level]) {
            t.text[level] = t.reader(level);
            t.read[level] = true;
        }
        return t.text[level];
    }
    // The same texts in memory, not a copy of them.
    bool sharesWith(const MapTexts& other) const { return texts_ && texts_ == other.texts_; }

private:
    // Read and kept on the main thread, as scenes are built.
    struct Texts {
        std::vector<std::string> text;
        std::vector<bool> read;
        Reader reader;
    };
    std::shared_ptr<Texts> texts_;
};

}  // namespace game
