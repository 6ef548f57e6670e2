// The puzzle list: "arcade.ini" entries, their numbering and lookups.
#include "game/FArcadeList.h"

#include "core/ScratchFolder.h"

#include <gtest/gtest.h>

TEST(FArcadeList, ReadsTheImagesAndLevelCountEntriesCountingFromZero)
{
    ScratchFolder scratch;
    ScratchFolder::Write("arcade.ini",
                         "[params]\nlevel_count=3\nclose_image=closed\nselection_image=sel\nfocus_image=focus\n"
                         "[level0]\nworld=1\nlevel=4\nimage=p14\n"
                         "[level1]\nworld=2\nlevel=8\nimage=p28\n"
                         "[level2]\nworld=1\nlevel=4\nimage=again\n"
                         "[level3]\nworld=3\nlevel=4\n[level4]\nworld=3\nlevel=8\n[level5]\nworld=4\nlevel=4\n");
    FArcadeList list;
    list.Load("arcade.ini");
    EXPECT_STREQ(list.GetCloseImage(), "closed");
    EXPECT_STREQ(list.GetSelectionImage(), "sel");
    EXPECT_STREQ(list.GetFocusImage(), "focus");
    ASSERT_EQ(list.GetEntries().size(), 3u);
    EXPECT_EQ(list.GetEntries()[0].world, 1);
    EXPECT_EQ(list.GetEntries()[0].level, 4);
    EXPECT_EQ(list.GetEntries()[0].image, "p14");
    EXPECT_EQ(list.GetEntries()[1].image, "p28");

    // The first of two entries for one level wins; sections past the count are not read.
    ASSERT_NE(list.FindEntry(1, 4), nullptr);
    EXPECT_EQ(list.FindEntry(1, 4)->image, "p14");
    EXPECT_EQ(list.FindEntry(3, 4), nullptr);
    EXPECT_EQ(list.FindEntry(4, 8), nullptr);
}

TEST(FArcadeList, MissingSectionsGiveEmptyEntriesThatNoRealLevelFinds)
{
    ScratchFolder scratch;
    ScratchFolder::Write("arcade.ini", "[params]\nlevel_count=2\n[level1]\nworld=5\nlevel=8\nimage=p58\n");
    FArcadeList list;
    list.Load("arcade.ini");
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries()[0].world, 0);
    EXPECT_EQ(list.GetEntries()[0].level, 0);
    EXPECT_EQ(list.GetEntries()[0].image, "");
    EXPECT_STREQ(list.GetCloseImage(), "");
    ASSERT_NE(list.FindEntry(5, 8), nullptr);
    EXPECT_EQ(list.FindEntry(5, 8)->image, "p58");
}

TEST(FArcadeList, CountsOfZeroOrLessAndUnreadableFiles)
{
    ScratchFolder scratch;
    FArcadeList list;
    list.Load("arcade.ini");
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_STREQ(list.GetFocusImage(), "");

    ScratchFolder::Write("one.ini", "[params]\nlevel_count=1\nfocus_image=f\n[level0]\nworld=2\nlevel=4\n");
    list.Load("one.ini");
    ASSERT_EQ(list.GetEntries().size(), 1u);
    // An unreadable file changes nothing.
    list.Load("none.ini");
    EXPECT_EQ(list.GetEntries().size(), 1u);
    EXPECT_STREQ(list.GetFocusImage(), "f");

    for (const char* count : {"0", "-3", "none"}) {
        ScratchFolder::Write("count.ini", std::string("[params]\nlevel_count=") + count + "\n[level0]\nworld=2\nlevel=4\n");
        list.Load("count.ini");
        EXPECT_TRUE(list.GetEntries().empty()) << count;
        EXPECT_EQ(list.FindEntry(2, 4), nullptr) << count;
    }

    // A damaged count does not exhaust the memory.
    ScratchFolder::Write("huge.ini", "[params]\nlevel_count=2147483647\n[level0]\nworld=2\nlevel=4\n");
    list.Load("huge.ini");
    EXPECT_NE(list.FindEntry(2, 4), nullptr);
    EXPECT_LE(list.GetEntries().size(), 10000u);
}
