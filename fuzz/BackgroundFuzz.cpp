// A background file (FBackground) loaded outside and inside the quest, its
// layers revealed, moved and drawn on a recording device of 800 x 600, images
// and animation files found from the game's working directory.
#include "FuzzInput.h"
#include "FuzzRenderer.h"

#include "engine/CKEMResourceManager.h"
#include "game/FBackground.h"
#include "game/FBackgroundHost.h"

#include <string>

namespace {

// In the quest at level 3, the level just won.
struct QuestHost : FBackgroundHost {
    bool IsLevelEnded() override { return true; }
    int32_t GetGameMode() override { return 1; }
    bool GetQuestLevel(int32_t* level) override
    {
        *level = 3;
        return true;
    }
};

void Play(const std::string& name)
{
    FBackground background;
    background.Load(name.c_str());
    for (int i = 0; i < 40; ++i)
        background.Update(1.0f / 30.0f);
    background.Draw(0.0f, 0.0f, 0, 0);
    background.Draw(0.0f, 0.0f, 30, -20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRecordingRenderer();
    // Backgrounds are named below "media\\backgrounds\\" of the working directory: climb out to the scratch file.
    std::string name;
    for (int i = 0; i < 24; ++i)
        name += "..\\";
    name += FuzzWrite("background.xml", data, size);
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    Play(name);
    QuestHost quest;
    FBackgroundHost::Install(&quest);
    Play(name);
    FBackgroundHost::Install(nullptr);
    return 0;
}
