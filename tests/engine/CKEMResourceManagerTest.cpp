// The resource manager on a recording device: search order, ids, alpha
// files, releases, failed loads, device resets and the log lines. The
// pictures behind the ids are checked with the real plug-in in
// CKEMResourceManagerDisplayTest.cpp.
#include "engine/CKEMResourceManager.h"

#include "engine/CKEMRenderer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A scratch working directory holding a copy of tests/data/resources:
//   sky.png (working directory), media/images/sky.jpg,
//   cloud.png (working directory), media/images/cloud.png,
//   media/images/glass.png with its mask _glass.png, wood.jpg with wood_256.jpg,
//   media/images/broken.png (not an image).
class ResourceTest : public testing::Test {
protected:
    // The folder member is built before this body runs, so the copy into "." fills the scratch
    // directory; the search paths are added after the manager exists.
    ResourceTest() : manager(nullptr)
    {
        std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                              std::filesystem::copy_options::recursive);
        log.Init(1);
        device = new RecordingDevice;
        g_pRenderDevice = device;  // owned by the renderer
        // The folder ends in a backslash, so found paths read "media\\images\\sky.jpg", as the
        // tests expect.
        manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
        manager.AddSearchPath(CKEMResourceManager::kFontFolders, "media\\fonts\\");
    }

    int32_t Load(const char* name)
    {
        // Starts at -2 so a call that never writes the id can be told from a failed load, which
        // writes -1.
        int32_t id = -2;
        EXPECT_EQ(manager.LoadTexture(name, &id), 0) << name;
        return id;
    }
    // The cast holds because the recording device's CreateTexture only makes RecordingTexture
    // objects; a missing id gives null.
    RecordingTexture* Texture(int32_t id) { return static_cast<RecordingTexture*>(manager.GetTexture(id)); }
    static std::string LogText() { return ScratchFolder::Read("gamelog.log"); }
    static size_t Count(const std::string& text, const std::string& piece)
    {
        size_t n = 0;
        // Searching again from at + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the manager deletes its textures while the
    // renderer, and with it the device, still exists.
    ScratchFolder folder;
    CKEMLog log;
    CKEMRenderer renderer;
    RecordingDevice* device;
    CKEMResourceManager manager;
};

TEST_F(ResourceTest, RegistersItselfWhileItLives)
{
    // The constructor registers each manager in g_pResourceManager; the inner one's destructor
    // leaves it null rather than handing it back to the outer one.
    EXPECT_EQ(g_pResourceManager, &manager);
    {
        CKEMResourceManager other(nullptr);
        EXPECT_EQ(g_pResourceManager, &other);
    }
    EXPECT_EQ(g_pResourceManager, nullptr);
}

TEST_F(ResourceTest, TheSameNameGivesTheSameIdAlsoWithItsEnding)
{
    const int32_t sky = Load("sky");
    // Ids start at 0 for each new manager.
    EXPECT_EQ(sky, 0);
    ASSERT_NE(Texture(sky), nullptr);
    EXPECT_EQ(Texture(sky)->file, "media\\images\\sky.jpg");
    // The loader passes 1 as the mipmap argument to the texture's Load.
    EXPECT_EQ(Texture(sky)->mipFlag, 1);

    // Taken after the first load, so any later read of the file would add texture events and fail
    // the check below.
    const size_t loads = device->textureEvents.size();
    EXPECT_EQ(Load("sky"), sky);
    EXPECT_EQ(Load("sky.jpg"), sky);  // the map holds the name with the ending that found the file
    EXPECT_EQ(device->textureEvents.size(), loads) << "nothing read again";
    EXPECT_EQ(Count(LogText(), "[RESOURCE MANAGER] Load texture: "), 1u);

    // The next new name takes the next id, 1; its ending form maps to the same entry.
    EXPECT_EQ(Load("cloud"), 1);
    EXPECT_EQ(Load("cloud.png"), 1);
}

TEST_F(ResourceTest, NamesAreComparedWithCase)
{
    const int32_t lower = Load("sky");
    // A different spelling is a new map entry, even though it opens the same file.
    const int32_t upper = Load("Sky");  // the file system finds the same file, as Windows would
    EXPECT_NE(lower, upper);
    // The entry for "Sky" was stored as "Sky.jpg", so this spelling finds id upper, not lower.
    EXPECT_EQ(Load("Sky.jpg"), upper);
}

TEST_F(ResourceTest, SearchOrderIsEndingFirstThenWorkingDirectoryThenFolders)
{
    // cloud.png lies in both places: the working directory wins.
    EXPECT_EQ(Texture(Load("cloud"))->file, "cloud.png");
    // sky.png lies in the working directory, but sky.jpg in the image folder is tried first.
    EXPECT_EQ(Texture(Load("sky"))->file, "media\\images\\sky.jpg");
    // A name with a folder is taken as given.
    EXPECT_EQ(Texture(Load("media/images/cloud.png"))->file, "media/images/cloud.png");
}

TEST_F(ResourceTest, FindInFoldersJoinsFolderAndName)
{
    CKEMResourceManager bare(nullptr);
    std::string path;
    // With no folders the search misses, returns 0 and leaves the bare name in path.
    EXPECT_EQ(bare.FindInFolders(0, "wood.jpg", path), 0);
    EXPECT_EQ(path, "wood.jpg") << "after a miss: the last path tried";

    // A backslash is put between folder and name unless the folder already ends in a slash, as the
    // expected paths show.
    struct Case {
        const char* folder;
        const char* path;
    } cases[] = {
        {"media\\images", "media\\images\\wood.jpg"},
        {"media/images", "media/images\\wood.jpg"},
        {"media/images/", "media/images/wood.jpg"},
    };
    for (const Case& c : cases) {
        CKEMResourceManager one(nullptr);
        one.AddSearchPath(0, c.folder);
        EXPECT_EQ(one.FindInFolders(0, "wood.jpg", path), 1) << c.folder;
        EXPECT_EQ(path, c.path);
        // Fonts have their own folders.
        EXPECT_EQ(one.FindInFolders(1, "wood.jpg", path), 0) << c.folder;
    }

    // The last path tried after the miss is "nowhere\\wood.jpg", so the empty and null folders
    // were not added after it, and kind 7 has no folders to search.
    bare.AddSearchPath(0, "nowhere");
    bare.AddSearchPath(0, "");
    bare.AddSearchPath(0, nullptr);
    bare.AddSearchPath(7, "media\\images\\");  // no such kind
    EXPECT_EQ(bare.FindInFolders(0, "wood.jpg", path), 0);
    EXPECT_EQ(path, "nowhere\\wood.jpg");
    EXPECT_EQ(bare.FindInFolders(7, "wood.jpg", path), 0);
    EXPECT_EQ(bare.FindInFolders(0, "", path), 0);
    EXPECT_EQ(bare.FindInFolders(0, nullptr, path), 0);
    // Only files match: "media" is a directory in the working directory and is still a miss.
    EXPECT_EQ(bare.FindInFolders(0, "media", path), 0) << "a folder is not a file";
}

TEST_F(ResourceTest, FindFileReportsTheEndingThatHit)
{
    std::string path, name;
    // A hit returns 1 and, when a name is asked for, gives the name with the ending that was
    // found; a miss or a null name returns E_FAIL.
    EXPECT_EQ(manager.FindFile("glass", path, &name), 1);
    EXPECT_EQ(path, "media\\images\\glass.png");
    EXPECT_EQ(name, "glass.png");
    EXPECT_EQ(manager.FindFile("glass.png", path, nullptr), 1);
    EXPECT_EQ(manager.FindFile("nothing", path, &name), E_FAIL);
    EXPECT_EQ(manager.FindFile(nullptr, path, &name), E_FAIL);
}

TEST_F(ResourceTest, AnAlphaFileBesideTheImageIsHandedOn)
{
    // The mask is the found file's name with "_" in front, in the same folder.
    EXPECT_EQ(Texture(Load("glass"))->alphaFile, "media\\images\\_glass.png");
    EXPECT_EQ(Texture(Load("sky"))->alphaFile, "") << "no mask, no alpha file";
    // The mask is looked for beside the file that was found, not beside the name.
    EXPECT_EQ(Texture(Load("cloud"))->alphaFile, "");
}

TEST_F(ResourceTest, ReleaseAndLoadAgainKeepsTheId)
{
    const int32_t sky = Load("sky");
    const int32_t cloud = Load("cloud");
    EXPECT_EQ(manager.ReleaseTexture(sky), 0);
    EXPECT_EQ(manager.GetTexture(sky), nullptr);
    EXPECT_NE(manager.GetTexture(cloud), nullptr);
    // Only cloud is still live: the release deleted sky's texture.
    EXPECT_EQ(device->liveTextures.size(), 1u) << "the released texture is deleted";

    // Without an id to fill the released entry is only named, not read again.
    EXPECT_EQ(manager.LoadTexture("sky", nullptr), 0);
    // Without an id the released entry stays empty.
    EXPECT_EQ(manager.GetTexture(sky), nullptr);

    // With an id the released entry is read again and refilled under its old id.
    EXPECT_EQ(Load("sky.jpg"), sky);
    ASSERT_NE(Texture(sky), nullptr);
    EXPECT_EQ(Texture(sky)->file, "media\\images\\sky.jpg");
    // sky took 0 and cloud 1, so the next new name gets 2 even though an entry was released.
    EXPECT_EQ(Load("wood"), 2) << "ids are never reused";

    // Ids that were never handed out are ignored by ReleaseTexture and give null from GetTexture.
    EXPECT_EQ(manager.ReleaseTexture(-1), 0);
    EXPECT_EQ(manager.ReleaseTexture(99), 0);
    EXPECT_EQ(manager.GetTexture(-1), nullptr);
    EXPECT_EQ(manager.GetTexture(99), nullptr);
}

TEST_F(ResourceTest, AFailedLoadRegistersNothing)
{
    int32_t id = 5;
    // A file not found anywhere gives E_FAIL and leaves the id at -1.
    EXPECT_EQ(manager.LoadTexture("nothing", &id), E_FAIL);
    EXPECT_EQ(id, -1);

    // Matched against the end of the path; broken.png opens, so only the recording texture's
    // restore fails, with CKEM_FAILED_CREATE_TEXTURE.
    device->failingFiles = {"broken.png"};
    id = 5;
    EXPECT_EQ(manager.LoadTexture("broken", &id), CKEM_FAILED_CREATE_TEXTURE);
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(device->liveTextures.empty()) << "the texture that failed is deleted";

    // CreateTexture now gives out null, which the manager reports as E_OUTOFMEMORY.
    device->createNothing = true;
    EXPECT_EQ(manager.LoadTexture("sky", &id), E_OUTOFMEMORY);
    EXPECT_EQ(id, -1);
    device->createNothing = false;

    // Nothing was registered: the first good load takes id 0, and the names are tried again.
    EXPECT_EQ(Load("sky"), 0);
    device->failingFiles.clear();
    // The recording texture only checks that the file opens, so broken.png loads once it no longer
    // fails; it takes id 1 after sky's 0.
    EXPECT_EQ(Load("broken"), 1);

    // An empty or null name returns 0 but writes -1 to the id.
    EXPECT_EQ(manager.LoadTexture("", &id), 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(manager.LoadTexture(nullptr, &id), 0);
    EXPECT_EQ(id, -1);

    const std::string text = LogText();
    EXPECT_NE(text.find("[RESOURCE MANAGER] Load texture: nothing"), std::string::npos) << text;
    EXPECT_NE(text.find("[RESOURCE MANAGER] Failed find texture: nothing"), std::string::npos) << text;
    EXPECT_NE(text.find("[ERROR RESOURCE MANAGER] Error loading texture: broken"), std::string::npos) << text;
    EXPECT_NE(text.find("[RESOURCE MANAGER] Failed create texture: media\\images\\sky.jpg"), std::string::npos)
        << text;
}

TEST_F(ResourceTest, WithoutARenderDeviceNothingLoads)
{
    delete g_pRenderDevice;
    g_pRenderDevice = nullptr;
    int32_t id = 0;
    // Without a device the load stops with CKEM_NO_3DDEVICE before any file is read.
    EXPECT_EQ(manager.LoadTexture("sky", &id), CKEM_NO_3DDEVICE);
    EXPECT_EQ(id, -1);
}

TEST_F(ResourceTest, DeviceResetInvalidatesAndRestoresInPlace)
{
    const int32_t sky = Load("sky"), cloud = Load("cloud"), glass = Load("glass");
    // Released, so cloud has no texture and appears in neither the invalidate nor the restore
    // events.
    manager.ReleaseTexture(cloud);
    RecordingTexture* before = Texture(sky);
    device->textureEvents.clear();

    EXPECT_EQ(manager.InvalidateDeviceObjects(), 0);
    EXPECT_EQ(manager.RestoreDeviceObjects(), 0);
    // Every texture is invalidated before any is restored, each pass going in id order: sky (0),
    // then glass (2).
    EXPECT_EQ(device->textureEvents,
              (std::vector<std::string>{"invalidate media\\images\\sky.jpg", "invalidate media\\images\\glass.png",
                                        "restore media\\images\\sky.jpg", "restore media\\images\\glass.png"}));
    EXPECT_EQ(Texture(sky), before) << "the same texture object keeps the id";
    EXPECT_TRUE(Texture(glass)->hasSurface);
    EXPECT_NE(LogText().find("Textures restored!"), std::string::npos);
}

TEST_F(ResourceTest, ATextureThatFailsToRestoreStopsTheRestore)
{
    const int32_t sky = Load("sky"), glass = Load("glass"), wood = Load("wood");
    manager.InvalidateDeviceObjects();
    // Set after the invalidate, so only the restore pass meets the failure.
    device->failingFiles = {"glass.png"};
    device->textureEvents.clear();
    EXPECT_EQ(manager.RestoreDeviceObjects(), CKEM_FAILED_CREATE_TEXTURE);
    // The restore stops at glass: wood, id 2, is never tried and no "Textures restored!" line is
    // written.
    EXPECT_EQ(device->textureEvents,
              (std::vector<std::string>{"restore media\\images\\sky.jpg", "restore media\\images\\glass.png"}));
    EXPECT_TRUE(Texture(sky)->hasSurface);
    EXPECT_FALSE(Texture(wood)->hasSurface) << "left without a surface until the next restore";
    EXPECT_EQ(LogText().find("Textures restored!"), std::string::npos);

    // Every id is still there, and the next restore brings them back.
    device->failingFiles.clear();
    // The next restore goes over every id again, also those restored before.
    EXPECT_EQ(manager.RestoreDeviceObjects(), 0);
    EXPECT_TRUE(Texture(glass)->hasSurface);
    EXPECT_TRUE(Texture(wood)->hasSurface);
}

TEST_F(ResourceTest, SceneTexturesPreferTheReducedImageOnSmallPartDevices)
{
    int32_t id = -2;
    // The default part size is 256, so the reduced wood_256.jpg is taken over wood.jpg.
    EXPECT_EQ(manager.LoadSceneTexture("wood.jpg", &id), 0);
    EXPECT_EQ(Texture(id)->file, "media\\images\\wood_256.jpg");
    // No mask lies beside the reduced image, so no alpha file is handed on.
    EXPECT_EQ(Texture(id)->alphaFile, "");
    // No reduced image: the normal load.
    EXPECT_EQ(manager.LoadSceneTexture("sky", &id), 0);
    EXPECT_EQ(Texture(id)->file, "media\\images\\sky.jpg");

    // A known name gives its id even after a release; it is not read again.
    const int32_t wood = Load("wood.jpg");
    manager.ReleaseTexture(wood);
    // A known name returns its existing id at once, without reading the file again, so the
    // released entry stays empty.
    EXPECT_EQ(manager.LoadSceneTexture("wood.jpg", &id), 0);
    EXPECT_EQ(id, wood);
    EXPECT_EQ(manager.GetTexture(wood), nullptr);
}

TEST_F(ResourceTest, SceneTexturesOnLargePartDevicesTakeTheFullImage)
{
    // With 512-pixel parts the reduced image is skipped and the full wood.jpg loads.
    device->partSize = 512;
    int32_t id = -2;
    EXPECT_EQ(manager.LoadSceneTexture("wood", &id), 0);
    EXPECT_EQ(Texture(id)->file, "media\\images\\wood.jpg");
}

TEST_F(ResourceTest, FontsAndCompoundImagesHaveTheirOwnEmptyIdSpaces)
{
    Load("sky");
    // Texture id 0 exists, yet font and compound image id 0 are empty: the three kinds keep
    // separate ids.
    EXPECT_EQ(manager.GetFont(0), nullptr);
    EXPECT_EQ(manager.GetFont(-1), nullptr);
    EXPECT_EQ(manager.GetCompoundImage(0), nullptr);
    EXPECT_EQ(manager.GetCompoundImage(-1), nullptr);
}

TEST(CKEMResourceManagerLifetime, TheDestructorDeletesEveryTexture)
{
    ScratchFolder folder;
    // Without the fixture, the test builds its own scratch folder, renderer and device, so the
    // manager can be destroyed inside the inner block.
    std::filesystem::copy(std::string(getenv("QUILLMERE_SOURCE_DIR")) + "/tests/data/resources", ".",
                          std::filesystem::copy_options::recursive);
    CKEMRenderer renderer;
    RecordingDevice* device = new RecordingDevice;
    g_pRenderDevice = device;
    {
        // Built in a block so its destructor runs before the checks below, while the renderer and
        // device still exist.
        CKEMResourceManager manager(nullptr);
        int32_t id;
        manager.LoadTexture("sky.png", &id);
        manager.LoadTexture("cloud.png", &id);
        EXPECT_EQ(device->liveTextures.size(), 2u);
    }
    // The destructor deleted both textures, each removing itself from the device's set, and
    // cleared g_pResourceManager.
    EXPECT_TRUE(device->liveTextures.empty());
    EXPECT_EQ(g_pResourceManager, nullptr);
}

} // namespace
