#pragma once

// The game's music, composed and synthesised in code: a menu theme, one looped tune per group of five
// levels, and short jingles for a finished level, the win panel and the congratulations screen. A
// track is written out the first time a device that plays music asks for it, on a thread of its own,
// and then kept for the rest of the process as notes: its samples are made as it plays.

#include <vector>

#include "engine/audio/Audio.h"

namespace content {

struct Music {
    engine::MusicTrack menuTheme;
    std::vector<engine::MusicTrack> levelTunes;  // by level group: levels 1-5, 6-10, 11-15
    engine::MusicTrack finishJingle;
    engine::MusicTrack winJingle;
    engine::MusicTrack congratulationsJingle;
};

const Music& music();

// The group of five levels a level belongs to (0 for 1-5, 1 for 6-10, 2 for 11-15 and beyond); the
// music and the sky change with it.
int levelGroup(int level);

// Made on the calling thread, whole, as a device plays it: for tests and tools.
engine::AudioClipRef makeTrack(const engine::MusicTrack& track);

}  // namespace content
