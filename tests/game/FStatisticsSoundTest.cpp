// The scoring's sounds as the sound manager plays them.
#include "engine/CKEMSoundManagerAudiere.h"
#include "game/FColors.h"
#include "game/FScoringRules.h"
#include "game/FStatistics.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace audiotest;

namespace {

class FStatisticsSoundTest : public SoundManagerTest {
protected:
    // Loads each name from a file of its own, so the playing streams tell
    // which names were played.
    void LoadAll(CKEMSoundManagerBase& manager, const std::set<std::string>& names)
    {
        for (const std::string& name : names) {
            const std::string file = "media/sounds/" + name + ".ogg";
            CopyFixture("tone.ogg", file);
            ASSERT_EQ(manager.LoadSound(("media\\sounds\\" + name + ".ogg").c_str(), name.c_str(), 0), 0);
        }
    }
    static std::set<std::string> Playing(const std::set<std::string>& names)
    {
        std::set<std::string> playing;
        for (const AudiereHookStream& s : AudiereHook_Streams())
            for (const std::string& name : names)
                if (s.playing && s.fileName.find("\\" + name + ".") != std::string::npos)
                    playing.insert(name);
        return playing;
    }

    // The mixer stands still: a sound started is still playing when the test looks, however late.
    DummyOutput m_output;
};

} // namespace

TEST_F(FStatisticsSoundTest, ChainOfTwoPlaysItsComboSound)
{
    const std::set<std::string> clicks = {"click0", "click1", "click2", "click3", "click4", "click5"};
    const std::set<std::string> combos = {"combo2", "combo3"};
    SoundManagerPtr manager = StartManager();
    ASSERT_TRUE(manager);
    manager->SetSoundVolume(1.0f);
    LoadAll(*manager, clicks);
    LoadAll(*manager, combos);

    FStatistics stats;
    FScoringRules rules;
    stats.AddGroup(nullptr, 3, FCOLOR_RED, nullptr, rules);
    EXPECT_EQ(Playing(combos), std::set<std::string>{});
    EXPECT_EQ(Playing(clicks).size(), 1u);
    stats.AddGroup(nullptr, 3, FCOLOR_RED, nullptr, rules);
    EXPECT_EQ(Playing(combos), std::set<std::string>{"combo2"});
}
