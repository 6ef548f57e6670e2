// The sound interface's own parts: creation by name, the singleton, percentages.
#include "engine/CKEMSoundManagerBase.h"

#include <gtest/gtest.h>

namespace {

TEST(CKEMSoundManagerBase, VolumeToPercentTruncatesTheFloat)
{
    struct Case {
        float volume;
        int32_t percent;
    };
    // 0.7f and 0.35f sit just below their decimal values, so they lose a point.
    const Case cases[] = {{0.7f, 69}, {0.35f, 34}, {0.5f, 50}, {1.0f, 100}, {0.0f, 0}, {0.999f, 99}, {0.25f, 25}};
    CKEMSoundManagerBase* manager = CreateSoundManager("AUDIERE");
    ASSERT_TRUE(manager);
    for (const Case& c : cases)
        EXPECT_EQ(manager->VolumeToPercent(c.volume), c.percent) << c.volume;
    DestroySoundManager(manager);
}

TEST(CKEMSoundManagerBase, CreatedOnlyByItsExactName)
{
    for (const char* name : {"audiere", "Audiere", "AUDIERE ", "", "DSOUND"})
        EXPECT_EQ(CreateSoundManager(name), nullptr) << name;
    EXPECT_EQ(CreateSoundManager(nullptr), nullptr);
}

TEST(CKEMSoundManagerBase, IsTheSingletonWhileItLives)
{
    EXPECT_EQ(CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr(), nullptr);
    CKEMSoundManagerBase* manager = CreateSoundManager("AUDIERE");
    ASSERT_TRUE(manager);
    EXPECT_EQ(CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr(), manager);
    // Volumes start at 100 until the application sets its own.
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 100.0f);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 100.0f);
    DestroySoundManager(manager);
    EXPECT_EQ(CKEMSingleton<CKEMSoundManagerBase>::GetSingletonPtr(), nullptr);
    DestroySoundManager(nullptr);
}

} // namespace
