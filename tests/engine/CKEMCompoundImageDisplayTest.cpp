// Compound images on the real render plug-in: the pieces a picture is cut
// into, the whole picture stretched into a screen rectangle without seams,
// nothing drawn while the pieces are dropped, and failed loads. The picture
// survives a lost device in CKEMResourceManagerDisplayTest.cpp.
#include "engine/CKEMCompoundImage.h"
#include "tests/engine/CKEMRendererDisplayKit.h"

using namespace rendertest;

namespace {

// LoadPicture requires LoadCompoundImage to return 0 and then looks the image up by the id it
// wrote. DrawWhole draws the image untinted (white) inside one Begin/End frame.
class CKEMCompoundImageDisplay : public RealDevice {
protected:
    // media/images/compound.png: 1024 x 768, red top left, green bottom left,
    // blue top right, yellow bottom right, split at x = 512 and y = 512.
    CKEMCompoundImage* LoadPicture(int32_t* id)
    {
        // 512, 512 are the largest piece width and height the loader may cut.
        EXPECT_EQ(manager->LoadCompoundImage("compound", 512, 512, id), 0);
        return manager->GetCompoundImage(*id);
    }
    void DrawWhole(CKEMCompoundImage* image)
    {
        // This rectangle covers the whole 800 x 600 frame, so the picture is stretched on both
        // axes.
        const float dest[4] = {0, 0, 800, 600};
        Begin();
        image->Draw(dest, 0xFFFFFFFF);
        End();
    }
};

// The 1024 x 768 picture is cut at 512 on both axes, and the pieces are listed column by column:
// the left column top to bottom, then the right column. The bottom row is 768 − 512 = 256 high.
// Loading the same name a second time returns the first id.
TEST_F(CKEMCompoundImageDisplay, APictureIsCutIntoPiecesInTheLoadersOrder)
{
    int32_t id = -1;
    CKEMCompoundImage* image = LoadPicture(&id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(id, 0);
    struct {
        float x, y, w, h;
    } const expected[] = {{0, 0, 512, 512}, {0, 512, 512, 256}, {512, 0, 512, 512}, {512, 512, 512, 256}};
    ASSERT_EQ(image->GetPieces().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const CKEMCompoundImage::Piece& piece = image->GetPieces()[i];
        EXPECT_EQ(piece.x, expected[i].x) << i;
        EXPECT_EQ(piece.y, expected[i].y) << i;
        EXPECT_EQ(piece.width, expected[i].w) << i;
        EXPECT_EQ(piece.height, expected[i].h) << i;
        EXPECT_NE(piece.texture, nullptr) << i;
    }
    int32_t again = -1;
    EXPECT_EQ(manager->LoadCompoundImage("compound", 512, 512, &again), 0);
    EXPECT_EQ(again, id);
}

// Beside the probes either side of each cut, the loop checks every pixel of the frame: none may be
// within 8 of black, because a black pixel would be a seam between pieces.
TEST_F(CKEMCompoundImageDisplay, StretchedInto800By600ThePiecesMeetWithoutAGap)
{
    int32_t id = -1;
    DrawWhole(LoadPicture(&id));
    // The cuts land at 512 x 800 / 1024 = 400 and 512 x 600 / 768 = 400.
    const Probe probes[] = {
        {10, 10, kRed},    {399, 399, kRed},    {10, 590, kGreen},  {399, 400, kGreen},
        {790, 10, kBlue},  {400, 399, kBlue},   {790, 590, kYellow}, {400, 400, kYellow},
        {0, 0, kRed},      {799, 599, kYellow},
    };
    ExpectProbes(probes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_FALSE(Near(At(x, y), kBlack, 8)) << "gap at " << x << ", " << y;
}

// InvalidateDeviceObjects empties the piece list, so drawing leaves the frame all black.
// RestoreDeviceObjects cuts the pieces again under the same id and the same object pointer, and
// exact colours return in the red and yellow corners.
TEST_F(CKEMCompoundImageDisplay, AfterInvalidateNothingIsDrawnAndRestoreBringsThePictureBack)
{
    int32_t id = -1;
    CKEMCompoundImage* image = LoadPicture(&id);
    ASSERT_EQ(manager->InvalidateDeviceObjects(), 0);
    EXPECT_TRUE(image->GetPieces().empty());
    DrawWhole(image);
    EXPECT_TRUE(All(kBlack));

    ASSERT_EQ(manager->RestoreDeviceObjects(), 0);
    EXPECT_EQ(manager->GetCompoundImage(id), image);
    DrawWhole(image);
    EXPECT_TRUE(Near(At(10, 10), kRed, 0));
    EXPECT_TRUE(Near(At(790, 590), kYellow, 0));
}

// The same file is also loaded as a plain texture, which is too large for one texture part and is
// therefore divided. Two invalidate/restore rounds must each log one restore line naming
// media\images\compound.png, giving exactly 2. No restore line may have an empty name, and the
// first load adds no restore line.
TEST_F(CKEMCompoundImageDisplay, ARestoreNamesEveryDividedTextureItRebuildsAndTheFirstBuildNone)
{
    int32_t id = -1;
    ASSERT_NE(LoadPicture(&id), nullptr);
    // Larger than a texture part: divided, and rebuilt from its file by each restore.
    int32_t texture = -1;
    ASSERT_EQ(manager->LoadTexture("compound", &texture), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(manager->InvalidateDeviceObjects(), 0);
        ASSERT_EQ(manager->RestoreDeviceObjects(), 0);
    }
    const std::string text = ScratchFolder::Read("gamelog.log");
    const std::string line = "[TEXTURE] Restoring texture: ";
    int named = 0;
    // Each match is followed to the end of its line, and the text between the prefix and that end
    // is the name.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        const size_t end = text.find_first_of("\r\n", at);
        const std::string name = text.substr(at + line.size(), end - at - line.size());
        EXPECT_FALSE(name.empty()) << "a restore line without a name:\n" << text;
        // The bool converts to 0 or 1, so only exact name matches are counted.
        named += name == "media\\images\\compound.png";
    }
    EXPECT_EQ(named, 2) << text;
}

// Both a missing file and an unreadable one return E_FAIL and overwrite the caller's 7 with −1.
// The broken one logs both the image failure and the compound failure. A good load afterwards
// still gets id 0, so the failures consumed no ids.
TEST_F(CKEMCompoundImageDisplay, AFileThatCannotBeReadLeavesNoEntryAndNoId)
{
    int32_t id = 7;
    EXPECT_EQ(manager->LoadCompoundImage("absent", 256, 256, &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(manager->LoadCompoundImage("broken", 256, 256, &id), E_FAIL);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(manager->GetCompoundImage(0), nullptr);
    const std::string text = ScratchFolder::Read("gamelog.log");
    EXPECT_NE(text.find("[RESOURCE MANAGER] Failed load image: media\\images\\broken.png"), std::string::npos) << text;
    EXPECT_NE(text.find("[RESOURCE MANAGER] Failed load compound image: broken"), std::string::npos) << text;

    EXPECT_EQ(manager->LoadCompoundImage("compound", 512, 512, &id), 0);
    EXPECT_EQ(id, 0) << "ids of failed loads are not taken";
}

} // namespace
