// Level files: the bytes as a level file (the boards it names are found from
// the working directory) and as a board file of their own.
#include "FuzzInput.h"

#include "engine/FIniFile.h"
#include "game/FLevelSettings.h"
#include "game/FModelParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string board = FuzzWrite("input.brd", data, size);
    const std::string levelFile = FuzzWrite("input.lvl", data, size);
    FLevelSettings level;
    level.Load(levelFile.substr(0, levelFile.size() - 4).c_str());
    // Rows for misses are grown at once: never more than the tallest board holds.
    if (level.GetLinesPerMiss() > FLevelSettings::kMaxLinesPerMiss)
        __builtin_trap();
    FLevelSettings copy;
    copy.Assign(level);
    copy.PrepareTry();
    FIniFile ini;
    ini.Load(board.c_str());
    FModelParams params;
    params.Load(ini);
    params.FitToFormHolder();
    return 0;
}
