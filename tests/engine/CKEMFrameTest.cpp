// Frames: key animation (clock, wrap-around, a single key), names, the world
// matrices handed to the device, and ownership of the tree.
#include "engine/CKEMFrame.h"

#include "engine/CKEMBaseGeometry.h"
#include "engine/CKEMRenderer.h"
#include "tests/engine/CKEMSceneTestDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The x offset ends up in m12, which is where ShownKey reads it back.
CKEMMatrix44 Moved(float x)
{
    CKEMMatrix44 m;
    m.Translation(CKEMVector3(x, 0.0f, 0.0f));
    return m;
}

// A frame whose keys at the given times move it to x = 10, 11, 12...
std::unique_ptr<CKEMFrame> KeyedFrame(const std::vector<float>& times)
{
    // The local matrix is Moved(−1), unlike any key's 10 and up, so a test can tell whether the
    // local or the animated matrix was used.
    auto frame = std::make_unique<CKEMFrame>();
    frame->SetMatrix(Moved(-1.0f));
    std::vector<CKEMFrame::Key> keys;
    float x = 10.0f;
    for (float t : times)
        keys.push_back({t, Moved(x++)});
    frame->SetKeys(keys.data(), static_cast<int>(keys.size()));
    return frame;
}

// The key a frame shows, read from its animated matrix (10 = the first key).
float ShownKey(const CKEMFrame& frame) { return frame.animated.m12 - 10.0f; }

// dt is one Animate step from time 0; clock and key are the expected frame time and key index.
struct ClockCase {
    const char* what;
    std::vector<float> times;
    float dt;
    float clock;
    float key;
};

class KeyClock : public testing::TestWithParam<ClockCase> {};

TEST_P(KeyClock, ShowsTheKeyAtOrAfterTheClock)
{
    const ClockCase& c = GetParam();
    auto frame = KeyedFrame(c.times);
    frame->Animate(&c.dt);
    EXPECT_NEAR(frame->time, c.clock, 1e-5f);
    EXPECT_EQ(ShownKey(*frame), c.key);
}

INSTANTIATE_TEST_SUITE_P(CKEMFrame, KeyClock, testing::Values(
    ClockCase{"between the first two keys", {0.0f, 1.0f, 2.0f}, 0.5f, 0.5f, 1},
    ClockCase{"just past a key time", {0.0f, 1.0f, 2.0f}, 1.00005f, 1.00005f, 1},
    ClockCase{"past the middle key", {0.0f, 1.0f, 2.0f}, 1.2f, 1.2f, 2},
    ClockCase{"past the last key wraps back", {0.0f, 1.0f, 2.0f}, 2.5f, 0.5f, 1},
    ClockCase{"on the last key stays", {0.0f, 1.0f, 2.0f}, 2.0f, 2.0f, 2},
    ClockCase{"before the first key wraps forward", {0.5f, 1.0f, 2.0f}, 0.1f, 1.6f, 2},
    ClockCase{"backwards from zero", {0.0f, 1.0f, 2.0f}, -0.5f, 1.5f, 2},
    ClockCase{"several spans at once", {0.0f, 1.0f, 2.0f}, 6.5f, 0.5f, 1}),
    [](const testing::TestParamInfo<ClockCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character of the description is dropped.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// The steps add up to 0.5, 1.00005, 1.2 and 2.5. The last of these wraps to 0.5, which shows keys
// 1, 1, 2 and 1.
TEST(CKEMFrame, TheClockAccumulatesAcrossUpdates)
{
    auto frame = KeyedFrame({0.0f, 1.0f, 2.0f});
    const float steps[] = {0.5f, 0.50005f, 0.19995f, 1.3f};
    const float keys[] = {1, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        frame->Animate(&steps[i]);
        EXPECT_EQ(ShownKey(*frame), keys[i]) << "update " << i;
    }
    EXPECT_NEAR(frame->time, 0.5f, 1e-4f);
}

// A dt of 1e7 spans millions of wraps, yet the clock must end inside 0..2.
TEST(CKEMFrame, AVeryLongPauseStillLandsInsideTheKeyRange)
{
    auto frame = KeyedFrame({0.0f, 1.0f, 2.0f});
    const float dt = 1.0e7f;
    frame->Animate(&dt);
    EXPECT_GE(frame->time, 0.0f);
    EXPECT_LE(frame->time, 2.0f);
}

// With a key span of zero there is nothing to wrap over: the first key is shown and time stays 0.
TEST(CKEMFrame, KeysAtOneTimeShowTheFirstKeyAndStopTheClock)
{
    for (const std::vector<float>& times : {std::vector<float>{0.7f}, std::vector<float>{0.7f, 0.7f}}) {
        auto frame = KeyedFrame(times);
        const float dt = 0.25f;
        frame->Animate(&dt);
        EXPECT_EQ(ShownKey(*frame), 0);
        EXPECT_EQ(frame->time, 0.0f);
    }
}

// Without keys, animated stays the identity and is not set from the local Moved(3).
TEST(CKEMFrame, WithoutKeysAnimateChangesNothing)
{
    CKEMFrame frame;
    frame.SetMatrix(Moved(3.0f));
    const float dt = 0.5f;
    frame.Animate(&dt);
    EXPECT_EQ(frame.time, 0.0f);
    EXPECT_TRUE(SameMatrix(frame.animated, CKEMMatrix44::one));
}

// Counts of zero or below add nothing, and each call appends after the keys already held, giving 2
// + 1 keys.
TEST(CKEMFrame, SetKeysAppendsAndIgnoresEmptyCounts)
{
    CKEMFrame frame;
    CKEMFrame::Key keys[2] = {{0.0f, Moved(10)}, {1.0f, Moved(11)}};
    frame.SetKeys(keys, 2);
    frame.SetKeys(keys, 0);
    frame.SetKeys(keys, -3);
    frame.SetKeys(keys + 1, 1);
    ASSERT_EQ(frame.keys.size(), 3u);
    EXPECT_EQ(frame.keys[2].time, 1.0f);
}

// Animate descends through the child into the grandchild, which advances to 0.5 and shows its key
// at time 1.
TEST(CKEMFrame, AnimateReachesEveryDescendant)
{
    auto grandchild = KeyedFrame({0.0f, 1.0f});
    CKEMFrame* leaf = grandchild.get();
    auto child = std::make_unique<CKEMFrame>();
    child->AddChild(grandchild.release());
    CKEMFrame root;
    root.AddChild(child.release());
    const float dt = 0.5f;
    root.Animate(&dt);
    EXPECT_EQ(leaf->time, 0.5f);
    EXPECT_EQ(ShownKey(*leaf), 1);
}

// Scene { Box01 { Lid }, box01 }
struct NamedTree {
    // The root owns Box01 and box01, and Box01 owns Lid. The two names differ only in letter case.
    NamedTree()
    {
        root.SetName("Scene");
        auto* box = new CKEMFrame;
        box->SetName("Box01");
        lid = new CKEMFrame;
        lid->SetName("Lid");
        box->AddChild(lid);
        auto* lower = new CKEMFrame;
        lower->SetName("box01");
        root.AddChild(box);
        root.AddChild(lower);
    }
    CKEMFrame root;
    CKEMFrame* lid;
};

// Matching is exact and case sensitive, so prefixes do not match. The search includes the root
// itself, and a null name finds nothing.
TEST(CKEMFrame, FindByNameMatchesLetterCaseExactly)
{
    NamedTree tree;
    EXPECT_EQ(tree.root.FindByName("Box01"), tree.root.children[0]);
    EXPECT_EQ(tree.root.FindByName("box01"), tree.root.children[1]);
    EXPECT_EQ(tree.root.FindByName("BOX01"), nullptr);
    EXPECT_EQ(tree.root.FindByName("Scene"), &tree.root);
    EXPECT_EQ(tree.root.FindByName("Lid"), tree.lid);
    EXPECT_EQ(tree.root.FindByName("Box0"), nullptr);
    EXPECT_EQ(tree.root.FindByName(nullptr), nullptr);
}

// Lid, under the first child, is checked before the root's second child, so it wins the search.
TEST(CKEMFrame, FindByNameSearchesDepthFirst)
{
    NamedTree tree;
    tree.lid->SetName("box01");  // now deeper than, but before, the second child
    EXPECT_EQ(tree.root.FindByName("box01"), tree.lid);
}

// Notes the device's world matrix and the alpha each time it is drawn; counts its deletion.
class WitnessGeometry : public CKEMBaseGeometry {
public:
    // Keeps the optional counter pointer, which is bumped on deletion so ownership tests can count
    // destroyed geometries.
    explicit WitnessGeometry(int* deleted = nullptr) : deleted(deleted) {}
    ~WitnessGeometry() override
    {
        if (deleted)
            ++*deleted;
    }
    void Render(const float* a) override
    {
        worlds.push_back(g_pRenderDevice->worldMatrix);
        alphas.push_back(a);
    }
    int* deleted;
    std::vector<CKEMMatrix44> worlds;
    std::vector<const float*> alphas;
};

using FrameDrawing = SceneDeviceTest;

// A frame's world is its local matrix times its parent's, applied to row vectors. The child's x =
// 5 is turned by the root into z = −5, and the placement then adds 100 to x. The alpha pointer
// reaches the geometry unchanged.
TEST_F(FrameDrawing, WorldIsTheLocalMatrixThenTheParents)
{
    CKEMFrame root;
    CKEMMatrix44 turn;
    turn.RotationY(1.5707964f);
    root.SetMatrix(turn);
    auto* child = new CKEMFrame;
    child->SetMatrix(Moved(5.0f));
    auto* geometry = new WitnessGeometry;
    child->AddGeometry(geometry);
    root.AddChild(child);

    CKEMMatrix44 placement = Moved(100.0f);
    const float alpha = 0.25f;
    root.Render(&placement, &alpha);

    ASSERT_EQ(geometry->worlds.size(), 1u);
    // x = 5 turned a quarter about y goes to z = -5, then the placement adds 100 in x.
    CKEMVector3 origin = CKEMVector3(0, 0, 0) * geometry->worlds[0];
    EXPECT_NEAR(origin.x, 100.0f, 1e-4f);
    EXPECT_NEAR(origin.z, -5.0f, 1e-4f);
    EXPECT_EQ(geometry->alphas[0], &alpha);
    // Each frame sets its own world matrix: the root first, then the child.
    ASSERT_EQ(device->worlds.size(), 2u);
    // The root's own world is its turn followed by the placement.
    EXPECT_TRUE(SameMatrix(device->worlds[0], turn * placement));
}

// Before any Animate, the animated matrix is still the identity, and it replaces the local
// Moved(−1). After 0.5 s the key at time 1, Moved(11), is drawn.
TEST_F(FrameDrawing, AKeyedFrameDrawsItsAnimatedMatrixEvenBeforeTheFirstUpdate)
{
    auto frame = KeyedFrame({0.0f, 1.0f});
    frame->Render(&CKEMMatrix44::one, nullptr);
    ASSERT_EQ(device->worlds.size(), 1u);
    EXPECT_TRUE(SameMatrix(device->worlds[0], CKEMMatrix44::one));  // not the local Moved(-1)

    const float dt = 0.5f;
    frame->Animate(&dt);
    frame->Render(&CKEMMatrix44::one, nullptr);
    EXPECT_TRUE(SameMatrix(device->worlds[1], Moved(11.0f)));
}

// The geometries are added after the child yet draw first, each under the root's Moved(1). The
// child draws under Moved(2) then Moved(1), so m12 is 3. A null alpha is passed through as null.
TEST_F(FrameDrawing, GeometriesDrawBeforeChildrenInTheOrderAdded)
{
    CKEMFrame root;
    root.SetMatrix(Moved(1.0f));
    auto* first = new WitnessGeometry;
    auto* second = new WitnessGeometry;
    auto* child = new CKEMFrame;
    child->SetMatrix(Moved(2.0f));
    auto* inChild = new WitnessGeometry;
    child->AddGeometry(inChild);
    root.AddChild(child);
    root.AddGeometry(first);
    root.AddGeometry(second);
    root.Render(&CKEMMatrix44::one, nullptr);
    EXPECT_EQ(first->worlds.at(0).m12, 1.0f);
    EXPECT_EQ(second->worlds.at(0).m12, 1.0f);
    EXPECT_EQ(inChild->worlds.at(0).m12, 3.0f);
    EXPECT_EQ(first->alphas.at(0), nullptr);
}

// Leaving the scope destroys the root, which deletes its child and both geometries. Null children
// and geometries are not stored, so the count is exactly 2.
TEST(CKEMFrame, TheRootOwnsTheTreeAndIgnoresNulls)
{
    int deleted = 0;
    {
        CKEMFrame root;
        auto* child = new CKEMFrame;
        child->AddGeometry(new WitnessGeometry(&deleted));
        child->AddChild(nullptr);
        child->AddGeometry(nullptr);
        root.AddChild(child);
        root.AddGeometry(new WitnessGeometry(&deleted));
        EXPECT_EQ(root.children.size(), 1u);
        EXPECT_EQ(child->children.size(), 0u);
        EXPECT_EQ(child->geometries.size(), 1u);
    }
    EXPECT_EQ(deleted, 2);
}

}  // namespace
