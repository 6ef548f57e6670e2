// The game's own sounds (data/media/sounds): every effect and music the game
// plays by name is there, loads, and is short.
#include "engine/CKEMSoundManagerAudiere.h"
#include "tests/engine/CKEMSoundManagerTestFixture.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

// The names the game rules and screens play.
const char* const kEffects[] = {
    "combo0", "combo1", "combo2", "combo3", "combo4", "combo5", "combo6", "combo7",
    "danger0", "danger1", "perfect0", "perfect1", "cube_bounce", "invalid_click",
    "inter", "type_click", "grow", "panic", "award", "summ_fly", "fill0",
    "task_comp0", "task_comp1", "task_failed", "loading_complete", "wait_click",
    "intro_light", "intro_light2", "intro_cubes",
};
// The music names are loaded with LoadMusic, while the effects are loaded with LoadSound.
const char* const kMusic[] = {
    "menu", "mus_w1", "mus_w2", "mus_w3", "mus_w4", "mus_w5", "mus_w6", "mus_w7", "mus_w8",
};

class CKEMSoundManagerDataTest : public SoundManagerTest {
protected:
    CKEMSoundManagerDataTest()
    {
        // The game's whole sound folder is copied over the scratch media/sounds, replacing any
        // file already there.
        std::filesystem::copy(SourceData("data/media/sounds"), "media/sounds",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    DummyOutput m_output;
};

TEST_F(CKEMSoundManagerDataTest, EveryEffectAndMusicLoads)
{
    SoundManagerPtr manager = StartManager();
    for (const char* name : kEffects) {
        const std::string file = std::string("media\\sounds\\") + name + ".ogg";
        ASSERT_EQ(manager->LoadSound(file.c_str(), name, 0), 0) << file;
        const std::string cache = std::string("media\\sounds\\") + name + ".WAV";
        // The length is in frames of the cache, so dividing by 22050 gives seconds for effects
        // decoded at that rate.
        const double seconds = StreamOf(cache).length / 22050.0;
        EXPECT_GT(seconds, 0.02) << name;
        EXPECT_LT(seconds, 1.5) << name; // effects stay short
    }
    for (const char* name : kMusic) {
        const std::string file = std::string("media\\sounds\\") + name + ".ogg";
        ASSERT_EQ(manager->LoadMusic(file.c_str(), name, 1), 0) << file;
        // Music streams from its source path. Each piece runs about 4 s, within a tenth of a
        // second.
        EXPECT_TRUE(StreamOf(file).streaming) << name;
        EXPECT_NEAR(StreamOf(file).length / 22050.0, 4.0, 0.1) << name;
    }
}

} // namespace
