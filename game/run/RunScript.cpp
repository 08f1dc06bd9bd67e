/*
 * Lays the track from a level's map text and carries the character along it. Start reads the map,
 * places a start segment with a first batch behind it and puts the character on the first one.
 * Each fixed step then moves the character and, once it is far enough along the list, adds one
 * segment at the far end and removes those it has left. The segments sit in a list and are also
 * linked one to the next; the list serves building and removal, the links serve walking. Movement
 * waits for allowRun, which the start counter sets and a pause or a death clears.
 */
#include "game/run/RunScript.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/common/GameState.h"
#include "game/progress/Score.h"
#include "game/run/LevelMap.h"
#include "game/run/TrackKinds.h"

namespace game {

using engine::Log;
using engine::Vec3;

namespace {
constexpr int kDecorationEvery = 8;
}  // namespace

// The order matters: the segments are made from the entries LoadMapFile splits, and CreatePlayer
// needs a first segment to stand on. A set-up that throws before playerCell is set leaves a track
// on which UpdatePlayer does nothing. A fixedMapIndex of 0 or more wins over the number in the
// scene's name.
void RunScript::Start() {
    try {
        const std::string sceneName = gameObject().scene().name();
        if (fixedMapIndex >= 0)
            mapIndex = fixedMapIndex;
        else if (!LevelMap::levelNumberOf(sceneName, mapIndex))
            throw std::runtime_error("scene name '" + sceneName + "' carries no level number");
        Log::info("level " + std::to_string(mapIndex));
        LoadMapFile();
        CreateCells();
        CreatePlayer();
        playerPath = 0;
        playerPosition = 0;
    } catch (const std::exception& e) {
        Log::error(std::string("track set-up: ") + e.what());
    }
}

void RunScript::FixedUpdate() {
    UpdatePlayer();
    CreateNewCellsIfNeeded(false);
}

// Called for the resume as well as the pause, so it must not toggle: only GuiStartCounter_OnStart
// lets the character run again.
void RunScript::GuiPauseButton_OnClickedPause() {
    allowRun = false;
}
void RunScript::PlayerMovement_OnDead() {
    allowRun = false;
}
void RunScript::GuiStartCounter_OnStart() {
    allowRun = true;
}

void RunScript::LoadMapFile() {
    if (mapIndex < 0 || size_t(mapIndex) >= map.size())
        throw std::runtime_error("no map for level " + std::to_string(mapIndex));
    CellMapModels = LevelMap::splitCells(map[size_t(mapIndex)]);
    // Starts as the number of map entries and drops by one for each entry skipped later, while
    // oneStep is worked out only here. With 30 entries, 100 / 30 gives 3, which UpdatePlayer adds
    // to the score's Position for each segment crossed.
    cellCount = int(CellMapModels.size());
    // Integer division on purpose: the percent per segment is a whole number (an empty map gives 0).
    oneStep = cellCount > 0 ? float(100 / cellCount) : 0.0f;
    Log::info("oneStep " + std::to_string(oneStep) + ", cells " + std::to_string(cellCount));
}

// The prefab is used without a test, so callers check that it is set first. The new object becomes
// a child of this one.
engine::GameObject& RunScript::place(const engine::PrefabRef& prefab, Vec3 position, engine::Quat rotation) {
    return runtime().instantiate(*prefab, position, rotation, &gameObject());
}

void RunScript::CreateCells() {
    if (terrain.empty() || !terrain[0])
        throw std::runtime_error("no start segment (terrain 0)");
    auto start = std::make_shared<Cell>(Vec3(0, 0, 0));
    cells.push_back(start);
    start->CellModel = place(terrain[0], start->CellPosition).ref();
    // Each forced call adds at most one segment; on a short map the calls left over add nothing.
    for (int i = 0; i < maxCells; ++i)
        CreateNewCellsIfNeeded(true);
}

void RunScript::CreatePlayer() {
    if (!player)
        throw std::runtime_error("no player object");
    if (cells.empty())
        throw std::runtime_error("no segment to stand on");
    player->setRotation(engine::identityRotation());
    playerCell = cells.front();
    player->setParent(&gameObject(), true);
}

void RunScript::UpdatePlayer() {
    if (!playerCell)
        return;
    if (allowRun)
        playerTimer += time().deltaTime() * playerRunSpeed;
    // The timer runs from 0 to 1 over one segment, and whatever it gained beyond 1 is dropped at
    // the change.
    if (playerTimer >= 1) {
        playerTimer = 0;
        GameState::of(*this).score.Position += int(oneStep);
        Log::debug("Position " + std::to_string(GameState::of(*this).score.Position));
        playerPath += 1;
        // After the last segment this becomes null, and later calls leave at the first test, so
        // playerPosition keeps its last value.
        playerCell = playerCell->NextCell;
        // Past the last segment: the character stays where it last stood.
        if (!playerCell)
            return;
    }
    playerCell->Visited = true;
    playerPosition = playerTimer + playerPath;
    if (player) {
        const Vec3 c = playerCell->CellPosition;
        // Timer 0 is the segment's near edge and 1 its far edge, which is the next one's near
        // edge, so the change does not show. With a spacing of 10, a centre at z 20 and a timer of
        // 0.25, the character stands at 17.5.
        player->setPosition(Vec3(c.x, 0.7f, c.z + playerTimer * cellSpacing - cellSpacing / 2));
    }
}

void RunScript::destroyAll(engine::Runtime& runtime, std::vector<engine::Ref<engine::GameObject>>& objects) {
    // Last to first; a pickup already collected or an obstacle shot is simply gone.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (engine::GameObject* o = it->get())
            runtime.destroy(*o);
    objects.clear();
}

void RunScript::CreateNewCellsIfNeeded(bool ForceCreate) {
    if (cells.empty())
        return;
    const auto found = std::find(cells.begin(), cells.end(), playerCell);
    const int a = (playerCell && found != cells.end()) ? int(found - cells.begin()) : -1;
    const int n = int(cells.size());
    // With 5 segments in the list, 5 / 2 - 1 is 1: past the middle of the second segment one is
    // added and the first is removed, so the list stays at 5. When playerCell is not in the list,
    // a is -1 and the removal loop does not run.
    if (!ForceCreate && !(a >= n / 2 - 1 && playerTimer > 0.5f))
        return;

    CreateNextCell(*cells.back(), n);
    if (ForceCreate)
        return;

    // Going down from the character's own segment, each erase shifts only entries already handled.
    // The objects are destroyed before the erase because the list entry holds the references to
    // them.
    for (int i = a; i >= 0; --i) {
        if (cells[size_t(i)] == playerCell)
            continue;
        Cell& cell = *cells[size_t(i)];
        destroyAll(runtime(), cell.m_deco);
        destroyAll(runtime(), cell.m_mines);
        if (engine::GameObject* model = cell.CellModel.get())
            runtime().destroy(*model);
        cells.erase(cells.begin() + i);
    }
}

bool RunScript::nextWellFormedEntry(LevelMap::CellFields& fields) {
    // A malformed entry is a content error: say which one and go on with the next, so the track goes
    // on instead of ending in a wall of nothing. The finish waits for `cellCount` segments, so a
    // skipped entry must not count, or the level could never be finished.
    for (; indexCell < int(CellMapModels.size()); ++indexCell, --cellCount) {
        std::string note;
        std::string problem = LevelMap::parseCell(CellMapModels[size_t(indexCell)], int(terrain.size()),
                                                  int(enemies.size()), fields, &note);
        if (!note.empty())
            Log::info("level " + std::to_string(mapIndex) + ", cell " + std::to_string(indexCell + 1) + ": " +
                      note);
        // The prefab tests run only when parseCell reported no problem and stop at the first one
        // not set, so the log names one problem per entry.
        if (problem.empty() && !terrain[size_t(fields[0])])
            problem = "terrain " + std::to_string(fields[0]) + " is not set";
        for (int i = 1; problem.empty() && i < LevelMap::kFieldCount; ++i)
            if (fields[size_t(i)] > 0 && !enemies[size_t(fields[size_t(i)])])
                problem = "track object " + std::to_string(fields[size_t(i)]) + " is not set";
        // indexCell still points at the entry just accepted; CreateNextCell reads it once more and
        // then moves on.
        if (problem.empty())
            return true;
        Log::error("level " + std::to_string(mapIndex) + ", cell " + std::to_string(indexCell + 1) + ": " +
                   problem + "; cell skipped");
    }
    return false;
}

// Returns false when the list already holds more than maxCells segments or the map has no usable
// entry left; nothing is placed then.
bool RunScript::CreateNextCell(Cell& previous, int count) {
    if (maxCells < count)
        return false;
    LevelMap::CellFields fields{};
    if (!nextWellFormedEntry(fields))
        return false;
    tmpCellMapOneModel = LevelMap::splitFields(CellMapModels[size_t(indexCell)]);

    const Vec3 p = previous.CellPosition;
    auto cell = std::make_shared<Cell>(Vec3(p.x, 0, p.z + cellSpacing));
    // UpdatePlayer walks by this link, not by the list.
    previous.NextCell = cell;
    engine::GameObject& ground = place(terrain[size_t(fields[0])], cell->CellPosition);
    ground.setStatic(true);
    cell->CellModel = ground.ref();
    cells.push_back(cell);
    ++indexCell;

    const Vec3 c = cell->CellPosition;
    // Turned to face back along the track, toward the oncoming character.
    const engine::Quat facingBack = engine::quatFromEuler(Vec3(0, 180, 0));
    // Counted first, so the segment's list is made once: a segment holds up to eighteen objects.
    size_t placed = 0;
    // This count has to follow the same rule as the placing loop below: codes from 1 up, with two
    // objects for a kind placed twice.
    for (int i = 1; i < LevelMap::kFieldCount; ++i)
        if (fields[size_t(i)] >= 1)
            placed += track::kindOf(fields[size_t(i)]).placedTwice ? 2 : 1;
    cell->m_mines.reserve(placed);
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            // Field 0 is the terrain, and the nine after it are three rows of three lanes. Row 1
            // with lane 2 reads field 6; a higher row lies further along the track.
            const int code = fields[size_t(1 + 3 * r + col)];
            if (code < 1)
                continue;
            const track::TrackKind& kind = track::kindOf(code);
            const Vec3 at(c.x + track::kLaneOffsets[size_t(col)], kind.height,
                          c.z + track::kFirstRow + track::kRowSpacing * float(r));
            cell->m_mines.push_back(place(enemies[size_t(code)], at, facingBack).ref());
            if (kind.placedTwice)
                cell->m_mines.push_back(
                    place(enemies[size_t(code)], at - Vec3(0, 0, track::kPairSpacing), facingBack).ref());
        }
    }

    // indexCell has already moved past this entry, so equality means the map's last one. The gate
    // stands on that segment's far edge.
    if (finishGate && indexCell == int(CellMapModels.size()))
        cell->m_deco.push_back(place(finishGate, Vec3(c.x, 0, c.z + cellSpacing / 2)).ref());

    // For the same reason the count here starts at 1: the map's entries 8, 16 and so on get the
    // decoration.
    if (indexCell % kDecorationEvery == 0 && !efects.empty() && efects[0]) {
        engine::GameObject& deco = place(efects[0], Vec3(c.x + 3, 2, c.z));
        deco.setEulerAngles(Vec3(-30, 100, 0));
        cell->m_deco.push_back(deco.ref());
    }
    return true;
}

}  // namespace game
