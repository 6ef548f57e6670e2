// Level control: quest, puzzle and zen attempts started by the application
// and booked into the current profile over the bundled quest, with the map's
// event flags and new-task records; and the player profiles the application
// keeps in its save folder.
#include "tests/game/LevelTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestBrevant.h"

#include "game/Brevant.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FProfile.h"
#include "game/FProfileList.h"
#include "game/FQuest.h"
#include "game/FTaskBase.h"
#include "platform/win32/NativePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application over the bundled data (the working directory), with its
// save folder in a scratch data folder.
struct AppTest : LevelTest {
    ScratchFolder scratch;
    std::unique_ptr<Brevant> app;

    AppTest()
    {
        setenv("XDG_DATA_HOME", (scratch.Path() / "xdg").c_str(), 1);
        std::filesystem::current_path(std::filesystem::path(QUILLMERE_SOURCE_DIR) / "data");
    }
    ~AppTest() override { app.reset(); }

    // A fresh application with the bundled quest, puzzle list and awards.
    void MakeApp()
    {
        app.reset();
        app = std::make_unique<Brevant>(nullptr);
        ASSERT_TRUE(LoadQuestListAndAwards(*app));
    }
    // A quest player with a new profile.
    FProfile* MakePlayer()
    {
        MakeApp();
        app->SetGameMode(Brevant::MODE_QUEST);
        return app->CreateProfile("Player");
    }
    FProfile* Profile() { return app->GetProfile(); }

    // Plays task t of (world, level) and, done or not, books it; a done task
    // is booked again with its medal t + 1, as the quest summary does.
    void Play(int32_t world, int32_t level, int32_t t, bool done, int32_t score = 0)
    {
        Profile()->SetPosition(world, level, t);
        app->StartQuestLevel(0);
        ASSERT_NE(app->GetLevel(), nullptr);
        app->GetLevel()->GetStatistics()->AddScore(score);
        if (done)
            app->GetLevelSettings()->GetCurrentTask()->MarkDone();
        app->GetLevel()->Update(kStep);
        app->FinishLevel(0);
    }
    void Rebook(int32_t world, int32_t level, int32_t medal)
    {
        Profile()->SetPosition(world, level, medal);
        app->FinishLevel(1);
    }
    // Every task of a level in order, each booked twice.
    void Complete(int32_t world, int32_t level)
    {
        for (int32_t t = 0; t < 3; ++t) {
            Play(world, level, t, true);
            Rebook(world, level, t + 1);
        }
    }
    int32_t Done(int32_t world, int32_t level)
    {
        const FProfileLevelRecord* r = Profile()->FindLevelRecord(world, level);
        return r ? r->CountTasksDone() : -1;
    }
    std::vector<std::vector<int32_t>> NewTasks()
    {
        std::vector<std::vector<int32_t>> out;
        for (int32_t i = 0; i < app->GetNewTaskCount(); ++i)
            out.push_back({app->GetNewTask(i)->level, app->GetNewTask(i)->world, app->GetNewTask(i)->task});
        return out;
    }
};

using Tasks = std::vector<std::vector<int32_t>>;

} // namespace

TEST_F(AppTest, ANewProfileHasTheOpenLevelsAndThePuzzles)
{
    FProfile* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(app->GetProfile(), p);
    EXPECT_STREQ(p->GetName(), "Player");
    EXPECT_NE(p->FindLevelRecord(1, 1), nullptr);
    EXPECT_EQ(p->FindLevelRecord(1, 2), nullptr);
    int32_t w, l, t;
    p->GetPosition(&w, &l, &t);
    EXPECT_EQ(w * 100 + l * 10 + t, 110);
    EXPECT_FLOAT_EQ(p->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(p->GetSoundVolume(), 0.7f);
    // Puzzle records of world 100 with the scores task's target as reference.
    for (int32_t level = 1; level <= 3; ++level) {
        const FProfilePuzzleRecord* record = p->FindPuzzleRecord(100, level);
        ASSERT_NE(record, nullptr) << level;
        int32_t index;
        EXPECT_EQ(record->referenceScore,
                  app->GetQuest()->FindLevel(100, level)->GetSettings()->FindScoresTask(&index)->GetTarget());
    }
    EXPECT_EQ(p->GetPuzzleUnlockPage(), 0); // puzzles of world 100 move no page
    // Saved, and listed as the current profile.
    const std::string folder = app->GetSaveFolder();
    EXPECT_STREQ(p->GetPath(), (folder + "\\profile0").c_str());
    EXPECT_TRUE(std::filesystem::exists(NativePath(p->GetPath())));
    std::vector<std::string> paths;
    int32_t current;
    ASSERT_TRUE(FProfileList::Read((folder + "\\profiles").c_str(), &paths, &current));
    EXPECT_EQ(paths, std::vector<std::string>{p->GetPath()});
    EXPECT_EQ(current, 0);

    // Read back, it stands at its furthest quest level: the puzzles give it no level record.
    EXPECT_EQ(p->FindLevelRecord(100, 1), nullptr);
    FProfile reloaded;
    reloaded.SetPath(p->GetPath());
    reloaded.Load();
    reloaded.GetPosition(&w, &l, &t);
    EXPECT_EQ(w * 100 + l * 10 + t, 110);
}

TEST_F(AppTest, ProfilesTakeTheFirstFreeNumberAndComeBackAtTheNextStart)
{
    MakeApp();
    const std::string folder = app->GetSaveFolder();
    ScratchFolder::Write(NativePath(folder + "\\profile0"), "");
    ScratchFolder::Write(NativePath(folder + "\\profile1"), "");
    FProfile* a = app->CreateProfile("A");
    EXPECT_STREQ(a->GetPath(), (folder + "\\profile2").c_str());
    FProfile* b = app->CreateProfile("B");
    EXPECT_STREQ(b->GetPath(), (folder + "\\profile3").c_str());
    app->CreateProfile("C");
    app->SelectProfile(1);
    EXPECT_EQ(app->GetProfile(), b);

    MakeApp();
    ASSERT_EQ(app->GetProfiles().size(), 3u);
    EXPECT_STREQ(app->GetProfile()->GetName(), "B");
    EXPECT_STREQ(app->GetProfiles()[0]->GetName(), "A");
    app->SelectProfile(3); // out of range: none
    EXPECT_EQ(app->GetProfile(), nullptr);
    EXPECT_EQ(app->GetProfile(), nullptr);
    MakeApp();
    EXPECT_EQ(app->GetProfile(), nullptr);
    EXPECT_EQ(app->GetProfiles().size(), 3u);
}

TEST_F(AppTest, AListedIndexOutOfRangeSelectsNone)
{
    MakeApp();
    const std::string folder = app->GetSaveFolder();
    std::vector<std::string> paths;
    for (const char* name : {"A", "B", "C"})
        paths.push_back(app->CreateProfile(name)->GetPath());
    for (int32_t index : {1, 3, -1}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(FProfileList::Write((folder + "\\profiles").c_str(), paths, index));
        MakeApp();
        ASSERT_EQ(app->GetProfiles().size(), 3u);
        EXPECT_EQ(app->GetProfile(), index == 1 ? app->GetProfiles()[1] : nullptr);
        EXPECT_STREQ(app->GetProfiles()[2]->GetPath(), paths[2].c_str());
    }
}

TEST_F(AppTest, DeletingMovesTheSelection)
{
    struct Case {
        int32_t current, removed, expected; // expected: index among the remaining, -1 none
    };
    const Case cases[] = {
        {2, 2, 1},  // the last of three: the second
        {0, 0, 0},  // the first: the one after it
        {0, 2, 0},  // another profile: the current one stays
        {1, 3, 1},  // out of range: nothing happens
        {1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.removed);
        std::filesystem::remove_all(scratch.Path() / "xdg");
        MakeApp();
        for (const char* name : {"A", "B", "C"})
            app->CreateProfile(name);
        app->SelectProfile(c.current);
        const FProfile* expected = nullptr;
        std::vector<std::string> kept;
        for (int32_t i = 0; i < 3; ++i)
            if (i != c.removed)
                kept.push_back(app->GetProfiles()[size_t(i)]->GetPath());
        const bool inRange = c.removed >= 0 && c.removed < 3;
        const std::string removedPath = inRange ? app->GetProfiles()[size_t(c.removed)]->GetPath() : "";
        app->DeleteProfile(c.removed);
        const size_t count = inRange ? 2 : 3;
        ASSERT_EQ(app->GetProfiles().size(), count);
        expected = app->GetProfiles()[size_t(c.expected)];
        EXPECT_EQ(app->GetProfile(), expected);
        if (inRange) {
            EXPECT_FALSE(std::filesystem::exists(NativePath(removedPath)));
            std::vector<std::string> paths;
            int32_t current;
            FProfileList::Read((std::string(app->GetSaveFolder()) + "\\profiles").c_str(), &paths, &current);
            EXPECT_EQ(paths, kept);
            EXPECT_EQ(current, c.expected);
        }
    }
    std::filesystem::remove_all(scratch.Path() / "xdg");
    MakeApp();
    app->CreateProfile("A");
    app->CreateProfile("B");
    app->DeleteProfile(0);
    app->DeleteProfile(0);
    EXPECT_EQ(app->GetProfile(), nullptr);
    EXPECT_TRUE(app->GetProfiles().empty());
}

TEST_F(AppTest, QuestLevelsMoveTheirTaskWithinTheLevel)
{
    struct Case {
        int32_t task, delta;
        bool record;
        int32_t played, stored;
    };
    const Case cases[] = {
        {2, +1, true, 2, 2},  // the last task stays and is stored
        {1, +1, true, 2, 2},
        {0, -1, true, 0, 0},
        {1, 0, true, 1, 1},   // delta 0 writes no position (it already holds 1)
        {5, 0, true, 2, 5},   // kept within the tasks, the position unwritten
        {1, +1, false, 1, 1}, // without a record the task is used as it stands
    };
    MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.task << " " << c.delta << " " << c.record);
        const int32_t level = c.record ? 1 : 2;
        Profile()->SetPosition(1, level, c.task);
        app->StartQuestLevel(c.delta);
        ASSERT_NE(app->GetLevel(), nullptr);
        EXPECT_EQ(app->GetLevelSettings()->GetCurrentTask(), app->GetLevelSettings()->GetTasks()[size_t(c.played)]);
        int32_t w, l, t;
        Profile()->GetPosition(&w, &l, &t);
        EXPECT_EQ(t, c.stored);
        EXPECT_EQ(app->GetLevel()->GetPanicCount(), 1);
        EXPECT_EQ(app->IsMapQuiet(), 1);
    }
    // A position the quest lacks starts nothing.
    Profile()->SetPosition(9, 1, 0);
    app->StartQuestLevel(0);
    EXPECT_EQ(app->GetLevel(), nullptr);
}

TEST_F(AppTest, TheLevelAsksTheApplication)
{
    FProfile* p = MakePlayer();
    p->SetPosition(1, 1, 0);
    app->StartQuestLevel(0);
    ASSERT_NE(app->GetLevel(), nullptr);
    FLevelHost& levelHost = app->GetLevel()->GetHost();
    EXPECT_EQ(levelHost.GetGameMode(), Brevant::MODE_QUEST);
    int32_t w = 0, l = 0;
    EXPECT_TRUE(levelHost.GetProfilePosition(&w, &l));
    EXPECT_EQ(w * 10 + l, 11);
    EXPECT_NE(levelHost.GetProfileFlag(7), 0); // a new player's hints are still to be shown
    levelHost.SetProfileFlag(7, 0);
    EXPECT_EQ(p->GetFlag(7), 0);
    p->GetTotalStatistics()->AddScore(55);
    EXPECT_EQ(levelHost.GetProfileTotalScore(), 55);
    app->SelectProfile(-1);
    EXPECT_FALSE(levelHost.GetProfilePosition(&w, &l));
    EXPECT_EQ(levelHost.GetProfileFlag(7), 0);
}

TEST_F(AppTest, BookingTheFirstTask)
{
    MakePlayer();
    Play(1, 1, 0, true);
    EXPECT_EQ(app->IsTaskCompleted(), 1);
    EXPECT_EQ(app->IsLevelUpgraded(), 0);
    EXPECT_EQ(app->IsMapQuiet(), 0);
    EXPECT_EQ(app->GetMapEvents().newCubeState, 1);
    EXPECT_EQ(Done(1, 1), 0); // the first booking marks no pair of the played task
    // Its next task, then the level it opens.
    EXPECT_EQ(NewTasks(), (Tasks{{1, 1, 1}, {2, 1, 0}}));
    EXPECT_EQ(app->IsLevelOpened(), 1);
    int32_t w, l;
    app->GetOpenedLevel(&w, &l);
    EXPECT_EQ(w * 10 + l, 12);
    EXPECT_NE(Profile()->FindLevelRecord(1, 2), nullptr);
    EXPECT_NE(Profile()->FindZenRecord(1, 1), nullptr);
    EXPECT_EQ(Profile()->GetTries(), 1);
    EXPECT_EQ(Profile()->GetWins(), 1);
    int32_t mw, ml, mt;
    Profile()->GetMapSelection(&mw, &ml, &mt);
    EXPECT_EQ(mw * 100 + ml * 10 + mt, 110);
    // The quest summary books the bronze medal.
    Rebook(1, 1, 1);
    EXPECT_EQ(Done(1, 1), 1);
    EXPECT_EQ(Profile()->GetTries(), 1); // not counted twice
    EXPECT_EQ(app->IsLevelUpgraded(), 1);
    EXPECT_EQ(NewTasks(), (Tasks{{1, 1, 2}})); // the next level is open already
    EXPECT_EQ(app->IsLevelOpened(), 1);       // the flags still tell the first booking
}

TEST_F(AppTest, BookingALaterTaskMarksTheOnesBefore)
{
    struct Case {
        int32_t pairOneDone;
        int32_t upgraded;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.pairOneDone);
        MakePlayer();
        Profile()->FindLevelRecord(1, 1)->tasks[1].done = c.pairOneDone;
        Play(1, 1, 2, true);
        EXPECT_EQ(app->IsLevelUpgraded(), c.upgraded);
        EXPECT_EQ(Profile()->FindLevelRecord(1, 1)->tasks[0].done, 1);
        EXPECT_EQ(Profile()->FindLevelRecord(1, 1)->tasks[1].done, 1);
        EXPECT_EQ(Profile()->FindLevelRecord(1, 1)->tasks[2].done, 0);
        EXPECT_EQ(app->GetMapEvents().newCubeState, c.pairOneDone + 1);
        // The index after the last task names no task; the map skips it.
        EXPECT_EQ(NewTasks()[0], (std::vector<int32_t>{1, 1, 3}));
    }
}

TEST_F(AppTest, ALostAttemptKeepsItsBestButOpensNothing)
{
    MakePlayer();
    Profile()->AddLevelRecord(1, 2);
    int32_t scores = -1;
    ASSERT_NE(app->GetQuest()->FindLevel(1, 2)->GetSettings()->FindScoresTask(&scores), nullptr);
    Play(1, 2, scores, false, 321);
    EXPECT_EQ(Profile()->FindLevelRecord(1, 2)->tasks[scores].best, 321);
    EXPECT_EQ(Profile()->GetTries(), 1);
    EXPECT_EQ(Profile()->GetWins(), 0);
    EXPECT_EQ(Profile()->GetTotalStatistics()->GetScore(), 0);
    EXPECT_TRUE(Profile()->HasAchievement(0)); // "tries=1": checked after a loss too
    EXPECT_EQ(app->IsMapQuiet(), 1);
    EXPECT_EQ(app->IsTaskCompleted(), 0);
    EXPECT_EQ(app->GetNewTaskCount(), 0);
    EXPECT_EQ(Profile()->FindLevelRecord(1, 3), nullptr);
    // Saved: the next start reads the attempt.
    MakeApp();
    EXPECT_EQ(app->GetProfile()->GetTries(), 1);
}

TEST_F(AppTest, NothingIsBookedWithoutAProfileALevelOrOutsideTheTaskSlots)
{
    MakeApp();
    app->SetGameMode(Brevant::MODE_QUEST);
    app->FinishLevel(0); // no profile, no level
    FProfile* p = app->CreateProfile("P");
    app->FinishLevel(0); // no level
    EXPECT_EQ(p->GetTries(), 0);

    p->SetPosition(1, 1, 2);
    app->StartQuestLevel(0);
    app->GetLevelSettings()->GetCurrentTask()->MarkDone();
    // The position's task beyond the record's ten slots.
    p->SetPosition(1, 1, 10);
    app->FinishLevel(0);
    EXPECT_EQ(p->GetTries(), 1);
    EXPECT_EQ(app->IsTaskCompleted(), 0);
    EXPECT_EQ(Done(1, 1), 0);
    p->SetPosition(1, 1, -1);
    app->FinishLevel(1);
    EXPECT_EQ(app->IsTaskCompleted(), 0);
    // The medal of the last slot is still booked.
    p->SetPosition(1, 1, 9);
    app->FinishLevel(1);
    EXPECT_EQ(Done(1, 1), 9);

    // Arcade mode books nothing.
    app->SetGameMode(Brevant::MODE_ARCADE);
    app->FinishLevel(0);
    EXPECT_EQ(p->GetTries(), 1);
}

TEST_F(AppTest, AWorldOpensWithItsMandatoryLevelsAndEnoughTasks)
{
    MakePlayer();
    // Every level of world 1 open, with one done task each but the mandatory level 9.
    for (int32_t l = 1; l <= 9; ++l)
        Profile()->AddLevelRecord(1, l);
    for (int32_t l = 1; l <= 8; ++l)
        Profile()->FindLevelRecord(1, l)->tasks[0].done = 1;
    app->UpdateWorldAccess(1);
    EXPECT_EQ(app->IsWorldOpened(), 0);
    EXPECT_EQ(app->IsMoreTasksNeeded(), 0);
    EXPECT_EQ(Profile()->FindLevelRecord(2, 1), nullptr);

    // An optional level without a done task holds nothing back, but 8 tasks are too few.
    Profile()->FindLevelRecord(1, 9)->tasks[0].done = 1;
    Profile()->FindLevelRecord(1, 3)->tasks[0].done = 0;
    ASSERT_EQ(app->GetQuest()->FindWorld(1)->GetTasksToOpen(), 9);
    app->UpdateWorldAccess(1);
    EXPECT_EQ(app->IsMoreTasksNeeded(), 1);
    EXPECT_EQ(app->IsWorldOpened(), 0);
    EXPECT_EQ(Profile()->FindLevelRecord(2, 1), nullptr);

    // The ninth task opens world 2, through the booking of level 9.
    app->SetMoreTasksNeeded(0);
    Play(1, 9, 2, true);
    EXPECT_EQ(app->IsWorldOpened(), 1);
    EXPECT_EQ(app->IsMoreTasksNeeded(), 0);
    EXPECT_NE(Profile()->FindLevelRecord(2, 1), nullptr);
    EXPECT_EQ(Profile()->GetFlag(2), 1);
    int32_t w, l;
    app->GetOpenedLevel(&w, &l);
    EXPECT_EQ(w * 10 + l, 21);
    // Level 9 leads to another world: it opens no level itself.
    EXPECT_EQ(app->IsLevelOpened(), 0);
    // An open world stays as it is.
    app->ResetLevelState();
    app->UpdateWorldAccess(1);
    EXPECT_EQ(app->IsWorldOpened(), 0);
}

TEST_F(AppTest, TheLastLevelOpensWorldNine)
{
    MakePlayer();
    Profile()->AddLevelRecord(8, 9);
    Play(8, 9, 0, true);
    EXPECT_EQ(app->IsLevelUpgraded(), 1); // always on the last level
    EXPECT_EQ(app->IsWorldOpened(), 1);
    int32_t w, l;
    app->GetOpenedLevel(&w, &l);
    EXPECT_EQ(w * 10 + l, 91);
    EXPECT_EQ(Profile()->GetFlag(12), 1);
    EXPECT_EQ(Profile()->GetFlag(13), 1);
}

TEST_F(AppTest, PuzzlesUnlockInTheQuestAndBookTheBestScore)
{
    MakePlayer();
    Profile()->AddLevelRecord(1, 4);
    Play(1, 4, 0, true, 777);
    const FProfilePuzzleRecord* record = Profile()->FindPuzzleRecord(1, 4);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->referenceScore, 777);
    EXPECT_EQ(Profile()->FindPuzzleRecord(1, 5), nullptr); // no puzzle of its own

    app->SetGameMode(Brevant::MODE_PUZZLE);
    struct Case {
        int32_t score;
        int32_t best;
        bool saved;
    };
    const Case cases[] = {{500, 500, true}, {400, 500, false}, {900, 900, true}, {900, 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        app->StartPuzzleLevel(1, 4);
        ASSERT_NE(app->GetLevel(), nullptr);
        // The scores task is played against the larger of best and reference.
        const FTaskBase* scores = app->GetLevelSettings()->GetCurrentTask();
        ASSERT_EQ(scores->GetType(), FTASK_SCORES);
        EXPECT_EQ(const_cast<FTaskBase*>(scores)->GetTarget(), std::max(777, Profile()->FindPuzzleRecord(1, 4)->bestScore));
        EXPECT_FLOAT_EQ(app->GetLevelSettings()->GetTime(), 10.0f * app->GetQuest()->FindLevel(1, 4)->GetSettings()->GetTime());
        std::filesystem::remove(NativePath(Profile()->GetPath()));
        app->GetLevel()->GetStatistics()->AddScore(c.score);
        app->FinishLevel(0);
        EXPECT_EQ(Profile()->FindPuzzleRecord(1, 4)->bestScore, c.best);
        EXPECT_EQ(std::filesystem::exists(NativePath(Profile()->GetPath())), c.saved);
    }
    EXPECT_EQ(Profile()->GetTries(), 1);

    // A level without a puzzle record plays, and books nothing.
    app->StartPuzzleLevel(2, 2);
    ASSERT_NE(app->GetLevel(), nullptr);
    EXPECT_NE(app->GetLevelSettings()->GetCurrentTask(), nullptr);
    app->FinishLevel(0);
    EXPECT_EQ(Profile()->FindPuzzleRecord(2, 2), nullptr);
    // A level the quest lacks starts nothing.
    app->StartPuzzleLevel(100, 9);
    EXPECT_EQ(app->GetLevel(), nullptr);
}

TEST_F(AppTest, ZenPlayEntersTheZenModeAndAddsEveryScore)
{
    MakePlayer();
    Profile()->AddZenRecord(1, 2);
    for (int32_t score : {100, 250}) {
        app->StartZenLevel(1, 2);
        EXPECT_EQ(app->GetGameMode(), Brevant::MODE_ZEN);
        ASSERT_NE(app->GetLevel(), nullptr);
        EXPECT_TRUE(app->GetLevelSettings()->GetTasks().empty());
        EXPECT_FLOAT_EQ(app->GetLevelSettings()->GetTime(), 10.0f * app->GetQuest()->FindLevel(1, 2)->GetSettings()->GetTime());
        app->GetLevel()->GetStatistics()->AddScore(score);
        app->FinishLevel(0);
    }
    EXPECT_EQ(Profile()->FindZenRecord(1, 2)->scoreSum, 350);
    int32_t w, l;
    app->GetZenLevel(&w, &l);
    EXPECT_EQ(w * 10 + l, 12);
    // Without a zen record nothing is booked.
    app->StartZenLevel(1, 3);
    app->FinishLevel(0);
    EXPECT_EQ(Profile()->FindZenRecord(1, 3), nullptr);
    // A profile change forgets the selection.
    app->SelectProfile(0);
    app->GetZenLevel(&w, &l);
    EXPECT_EQ(w, -1);
}

TEST_F(AppTest, ThePlayerGoesThroughTheWholeQuest)
{
    MakePlayer();
    // Always the first level of the map (worlds 1 to 8) with a task left.
    int32_t bookings = 0;
    for (;;) {
        const FProfileLevelRecord* next = nullptr;
        for (const auto& entry : Profile()->GetLevelRecords())
            if (entry.first.first <= 8 && entry.second.CountTasksDone() < 3) {
                next = &entry.second;
                break;
            }
        if (!next)
            break;
        const int32_t world = next->world, level = next->level, t = next->CountTasksDone();
        SCOPED_TRACE(testing::Message() << world << "-" << level << " task " << t);
        Play(world, level, t, true);
        ASSERT_EQ(app->IsTaskCompleted(), 1);
        Rebook(world, level, t + 1);
        ASSERT_EQ(Done(world, level), t + 1);
        ASSERT_LT(++bookings, 1000);
    }
    EXPECT_EQ(bookings, 216);
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t l = 1; l <= 9; ++l)
            EXPECT_EQ(Done(w, l), 3) << w << "-" << l;
    int32_t one, two, three;
    Profile()->CountLevelsByTasksDone(&one, &two, &three);
    EXPECT_EQ(three, 72);
    EXPECT_NE(Profile()->FindLevelRecord(9, 1), nullptr); // past the last world
    EXPECT_EQ(Profile()->GetFlag(13), 1);
    // Every puzzle of the quest unlocked; awards granted on the way.
    for (const FArcadeEntry& entry : app->GetArcadeList()->GetEntries())
        EXPECT_NE(Profile()->FindPuzzleRecord(entry.world, entry.level), nullptr) << entry.world << "-" << entry.level;
    EXPECT_GT(Profile()->GetAchievementCount(), 0);
}
