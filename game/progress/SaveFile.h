#pragma once

// The game's own files beside the saves (bests, ghosts), read and written through the data
// directory's storage like the saves: a file that is there but does not load is told once and kept
// as it is, never saved over, and the game goes on as without it.

#include <optional>
#include <string>

namespace engine {
class Storage;
}

namespace game {

// The text of `name`, or none: no storage, no file yet, or one that cannot be read (told, and kept).
std::optional<std::string> loadSaveFile(engine::Storage* storage, const std::string& name);
// `name` was read but its text is not what it should be: told once with `why`, and kept.
void rejectSaveFile(engine::Storage* storage, const std::string& name, const std::string& why);
// Replaces `name` through the storage (which tells a failing save once); false when not saved.
bool saveSaveFile(engine::Storage* storage, const std::string& name, const std::string& text);

}  // namespace game
