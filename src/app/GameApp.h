#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/object/Prefab.h"

namespace fb {
class Engine;
class SceneObject;
}  // namespace fb

// Sets up the engine and the game and runs it, headless or in a window. Returns the exit
// status: 0 on a normal end, 2 on bad data, a bad script or an out-of-step replay.
int runGame(const CommandLine& options);

// --check-data: every data file loaded and checked; each error on its own line on standard
// error and a summary on standard output. 0 when every file is sound, 2 otherwise.
int checkData(const CommandLine& options);

// --map: the level drawn from above into a PNG, with the autoplay's run of it for the seed.
// 0 when the picture was written, 2 otherwise.
int drawMap(const CommandLine& options);

// A level's file from what --level and --map take: a name in data/levels or a path under data/.
std::string levelPath(const std::string& name);
// The game's data folder: the one --data names, else the one beside the binary; false with
// the line to print.
bool findGameData(const CommandLine& options, std::string& root, std::string& error);

// The levels as the game plays them, regular then bonus: the level manager's lists in the
// first scene of the build list that has one, built aside (every level loaded, none alive).
// Empty when no scene builds with one.
std::vector<fb::Prefab> playingOrder(fb::Engine& engine);
// A level of that order is one of the first (the spacing rules are tighter there).
bool isFirstLevel(const std::vector<fb::Prefab>& order, const fb::SceneObject& level);
// The same for a level's path under the data folder ("levels/level_06.json"); false for a
// level in no list or one that does not load.
bool isFirstLevel(fb::Engine& engine, const std::string& levelTemplate);
