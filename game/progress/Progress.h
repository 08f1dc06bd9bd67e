#pragma once

// The progress operations that copy between "score.xml" and Score. They catch every failure and log
// it; nothing is shown to the player. Without a usable data directory (none set, or one that cannot
// be written, which the platform has already logged) they do nothing, and the game plays on unsaved.

#include <string>

namespace engine {
class Platform;
}

namespace game {

class Score;

// Writes "score.xml" from Score's points and upgrade levels.
void saveScore(const Score& score, const engine::Platform& platform);
// Reads "score.xml" into Score without raising any event, or creates it (from the current values)
// when it is missing. A file that does not load changes nothing in Score; it is moved aside and a
// new one is saved from the current values. Upgrade levels outside 0..3 are clamped.
void loadScore(Score& score, const engine::Platform& platform);

}  // namespace game
