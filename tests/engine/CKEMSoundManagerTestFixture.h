// What every sound manager test starts from: a scratch working folder with a
// "media\sounds" folder, the process log writing "gamelog.log" there, and a
// way to make managers as the application does.
#pragma once

#include "core/CKEMLog.h"
#include "engine/CKEMSoundManagerBase.h"
#include "tests/platform/audiere/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

struct SoundManagerDeleter {
    void operator()(CKEMSoundManagerBase* manager) const { DestroySoundManager(manager); }
};
using SoundManagerPtr = std::unique_ptr<CKEMSoundManagerBase, SoundManagerDeleter>;

class SoundManagerTest : public testing::Test {
protected:
    SoundManagerTest()
    {
        m_log.Init(1);
        std::filesystem::create_directories("media/sounds");
    }

    // A manager as the application makes one: created by name, then Init.
    static SoundManagerPtr StartManager()
    {
        SoundManagerPtr manager(CreateSoundManager("AUDIERE"));
        EXPECT_TRUE(manager);
        if (manager) {
            EXPECT_EQ(manager->Init(nullptr, nullptr), 0);
        }
        return manager;
    }

    static void CopyFixture(const char* fixture, const std::string& to)
    {
        std::filesystem::copy_file(audiotest::SourceData(std::string("tests/data/sounds/") + fixture), to,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static std::string LogText() { return ScratchFolder::Read("gamelog.log"); }
    // As at the next start of the game: the log begins afresh.
    void RestartLog() { m_log.Init(1); }
    static size_t Count(const std::string& text, const std::string& piece)
    {
        size_t n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }

    // The state of the one stream opened from file, as the mixer sees it.
    static AudiereHookStream StreamOf(const std::string& file)
    {
        AudiereHookStream found;
        int matches = 0;
        for (const AudiereHookStream& s : AudiereHook_Streams())
            if (s.fileName == file) {
                found = s;
                ++matches;
            }
        EXPECT_EQ(matches, 1) << file;
        return found;
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

private:
    ScratchFolder m_folder;
    CKEMLog m_log; // after the folder: its file lives there
};
