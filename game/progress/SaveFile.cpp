/*
 * Loads and replaces the game's side files by name, using holds on the storage to mark files that
 * are present but unusable. A caller loads, parses the text itself, and calls `rejectSaveFile` if
 * that fails; the hold must come after the load, because a successful read releases it.
 */
#include "game/progress/SaveFile.h"

#include "engine/platform/Platform.h"

namespace game {

std::optional<std::string> loadSaveFile(engine::Storage* storage, const std::string& name) {
    if (!storage)
        return std::nullopt;
    const std::string path = storage->directory() + "/" + name;
    // A missing file is the normal first start, so it returns before any hold is placed.
    if (!engine::Storage::exists(path))
        return std::nullopt;
    std::string why;
    std::optional<std::string> text = engine::Storage::readAll(path, engine::Storage::kReadLimit, &why);
    if (!text) {
        storage->hold(name, "cannot be read (" + why + ")");
        return std::nullopt;
    }
    storage->release(name);
    return text;
}

void rejectSaveFile(engine::Storage* storage, const std::string& name, const std::string& why) {
    if (storage)
        storage->hold(name, "does not load (" + why + ")");
}

bool saveSaveFile(engine::Storage* storage, const std::string& name, const std::string& text) {
    return storage && storage->writable() && storage->save(name, text);
}

}  // namespace game
