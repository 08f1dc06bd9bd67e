#pragma once

// The track builder, on the root object of a level's track. It reads the level's map, lays out the
// first segments, advances the character along them once per fixed step while the run timer runs,
// appends the next segment from the map as the character advances and destroys the ones behind it.
// Lane changes are not its business: they happen inside the character object (PlayerMovement).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/gui/Gui.h"
#include "game/run/LevelMap.h"
#include "game/run/MapTexts.h"
#include "game/run/Track.h"

namespace game {

class RunScript : public engine::Behaviour {
public:
    // One segment of the track. A segment owns what its lists and CellModel hold.
    struct Cell {
        explicit Cell(engine::Vec3 position) : CellPosition(position) {}
        engine::Vec3 CellPosition;
        std::shared_ptr<Cell> NextCell;
        engine::Ref<engine::GameObject> CellModel;
        std::vector<engine::Ref<engine::GameObject>> m_deco;
        std::vector<engine::Ref<engine::GameObject>> m_coins;  // never filled
        std::vector<engine::Ref<engine::GameObject>> m_mines;
        bool Visited = false;
    };

    // --- set by the scene ------------------------------------------------------------------------
    engine::GuiStyleRef textZ0;  // not used here
    MapTexts map;                // map text of level N at element N, shared
    int fixedMapIndex = -1;      // the element of `map` to run whatever the scene's name (the daily level)
    std::vector<engine::PrefabRef> efects;        // element 0: roadside decoration
    engine::PrefabRef finishGate;                 // stands where the last segment ends, when set
    std::vector<engine::PrefabRef> trubka;        // not used here
    std::vector<engine::PrefabRef> lampa;         // not used here
    std::vector<engine::PrefabRef> terrain;       // element 0: the start segment
    std::vector<engine::PrefabRef> enemies;       // track objects; element 0 is never placed
    engine::Ref<engine::GameObject> playerModel;  // not used here
    engine::Ref<engine::GameObject> player;       // the character's root object

    // --- state -----------------------------------------------------------------------------------
    std::vector<std::shared_ptr<Cell>> cells;  // live segments, in track order
    int maxCells = 4;
    float cellSpacing = track::kSegmentLength;
    std::shared_ptr<Cell> playerCell;  // null once past the last segment
    bool allowRun = false;
    static constexpr float kStartTimer = 0.1f;  // where on the start segment the character stands
    float playerTimer = kStartTimer;
    float playerPath = 0;
    float playerPosition = 0;
    float playerRunSpeed = 0.5f;  // segments per second of game time
    int cellCount = 0;
    float oneStep = 0;
    int indexCell = 0;
    std::vector<std::string> tmpCellMapOneModel;
    std::vector<std::string> CellMapModels;
    int mapIndex = 0;

    void Start() override;
    void FixedUpdate() override;

    // The three handlers; the player controller calls them from its own.
    void GuiPauseButton_OnClickedPause();
    void PlayerMovement_OnDead();
    void GuiStartCounter_OnStart();

    void LoadMapFile();
    void CreateCells();
    void CreatePlayer();
    void UpdatePlayer();
    void CreateNewCellsIfNeeded(bool ForceCreate);
    bool CreateNextCell(Cell& previous, int count);

private:
    // Instantiates under the track root, keeping the given world placement.
    engine::GameObject& place(const engine::PrefabRef& prefab, engine::Vec3 position,
                              engine::Quat rotation = engine::identityRotation());
    // Parses the entry at `indexCell`, skipping malformed ones; false once the map is used up.
    bool nextWellFormedEntry(LevelMap::CellFields& fields);
    static void destroyAll(engine::Runtime& runtime, std::vector<engine::Ref<engine::GameObject>>& objects);
};

}  // namespace game
