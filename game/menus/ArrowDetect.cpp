#include "game/menus/ArrowDetect.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/menus/GridSelection.h"

namespace game {

void ArrowDetect::OnEnable() {
    submit_.setArmSeconds(okDelay);
    submit_.open(time().realtimeSinceStartup());
    prevButton = nullptr;
    selectIndexRow = 0;
    selectIndexColumn = 0;
    if (countColumns > 0 && enabledSelection > 0 && enabledSelection < countRows * countColumns) {
        selectIndexRow = enabledSelection / countColumns;
        selectIndexColumn = enabledSelection % countColumns;
    }
}

void ArrowDetect::Select(int index) {
    if (!valid_ || index < 0 || size_t(index) >= Buttons.size() || index >= countRows * countColumns)
        return;
    selectIndexRow = index / countColumns;
    selectIndexColumn = index % countColumns;
    selectButton = Buttons[size_t(index)];
    highlightSelection(Buttons, selectButton, prevButton);
}

void ArrowDetect::goBack() {
    if (BackButton) {
        if (backKeyDown(input()))
            BackButton->click();
    } else if (input().getKeyDown(engine::Key::Backspace)) {
        runtime().loadScene("Menu");
    }
}

bool ArrowDetect::gridValid() const {
    return countColumns != 0 && countRows != 0 && Buttons.size() % size_t(std::abs(countColumns)) == 0;
}

void ArrowDetect::Start() {
    engine::Log::info(std::to_string(Buttons.size()));
    // Negative sizes cannot describe a grid either; the wrap below would never settle on a cell.
    valid_ = gridValid() && countColumns > 0 && countRows > 0 && !Buttons.empty();
    if (!valid_) {
        engine::Log::error("nesedi pocet riadkov a stlpcov");
        return;
    }
    const int first = selectIndexRow * countColumns + selectIndexColumn;
    selectButton = Buttons[size_t(first) < Buttons.size() ? size_t(first) : 0];
    if (selectButton)
        selectButton->setHover(true);
}

void ArrowDetect::Update() {
    // A panel whose grid does not fit keeps its buttons for taps, and the back keys still lead back.
    if (!valid_) {
        goBack();
        return;
    }

    readAxisPush(input(), selectIndexRow, selectIndexColumn, isPressed);

    goBack();

    // Rows spill into the neighbouring column, so the grid reads as one list in column order when
    // moving vertically and in row order when moving horizontally; the order of the steps matters.
    const int R = countRows;
    const int C = countColumns;
    int& row = selectIndexRow;
    int& column = selectIndexColumn;
    if (row < 0)
        --column;
    if (row > R - 1)
        ++column;
    if (column < 0)
        row = R - 1;
    if (column > C - 1)
        row = 0;
    else if (row < 0)
        row = R - 1;
    if (row > R - 1)
        row = 0;
    if (column < 0)
        column = C - 1;
    else if (column > C - 1)
        column = 0;

    // A grid may hold fewer buttons than cells; a cell without one falls back to the first button.
    size_t index = size_t(row * C + column);
    if (index >= Buttons.size())
        index = 0;
    selectButton = Buttons[index];

    highlightSelection(Buttons, selectButton, prevButton);
    if (submit_.released(input(), time().realtimeSinceStartup()) && selectButton)
        engine::sendMessage(selectButton->gameObject(), "OnClick");
}

}  // namespace game
