// The quest file, and the level files it names (the bundled ones when run from build/game/).
#include "FuzzInput.h"

#include "game/FQuest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("quest.xml", data, size);
    FQuest quest;
    quest.Load(path.c_str());
    quest.FindLevel(1, 1);
    return 0;
}
