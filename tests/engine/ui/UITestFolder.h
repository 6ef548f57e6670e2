// A scratch working directory for the toolkit's tests: the dialog fixtures of
// tests/engine/ui/data copied into "dialogs/", the dialog folder set to it,
// the document cache empty, a log in the folder, and a recording render
// device of 800 x 600 with a resource manager whose images are looked for in
// "media/images/".
#pragma once

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUILoader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class UITestFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/engine/ui/data", "dialogs",
                              std::filesystem::copy_options::recursive);
        log.Init(1);
        CKEMUILoader::ClearCache();
        CKEMUILoader::SetDialogFolder("dialogs\\");
        device.Init(nullptr, 800, 600, 0);
        g_pRenderDevice = &device;
        manager = new CKEMResourceManager(nullptr);
        manager->AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    }
    void TearDown() override { delete manager; }

    // An image file that the recording device "loads".
    static void Image(const std::string& name)
    {
        std::filesystem::create_directories("media/images");
        ScratchFolder::Write("media/images/" + name + ".png", "png");
    }
    // The bundled fonts, found in "media/fonts/".
    void Fonts()
    {
        const std::string source = getenv("QUILLMERE_SOURCE_DIR");
        std::filesystem::create_directories("media/images");
        std::filesystem::copy(source + "/data/media/fonts", "media/fonts", std::filesystem::copy_options::recursive);
        std::filesystem::copy(source + "/data/media/images/fonts", "media/images/fonts",
                              std::filesystem::copy_options::recursive);
        manager->AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
    }
    static std::string LogText()
    {
        std::ifstream in("gamelog.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScratchFolder folder;
    CKEMLog log;  // after the folder: its file lives there
    RecordingDevice device;
    CKEMResourceManager* manager = nullptr;
};
