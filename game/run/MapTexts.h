#pragma once

// The map texts of every level, element N for level N, held once and shared by every level scene:
// each scene load would otherwise copy every map, and a large map many times over.

#include <memory>
#include <string>
#include <vector>

namespace game {

class MapTexts {
public:
    MapTexts() = default;
    // Implicit on purpose: a list of texts is what the track builder's field has always taken.
    MapTexts(std::vector<std::string> texts)  // NOLINT(google-explicit-constructor)
        : texts_(std::make_shared<const std::vector<std::string>>(std::move(texts))) {}

    size_t size() const { return texts_ ? texts_->size() : 0; }
    const std::string& operator[](size_t level) const { return (*texts_)[level]; }
    // The same texts in memory, not a copy of them.
    bool sharesWith(const MapTexts& other) const { return texts_ && texts_ == other.texts_; }

private:
    std::shared_ptr<const std::vector<std::string>> texts_;
};

}  // namespace game
