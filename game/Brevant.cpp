/*
 * Implements the application object's start-up, its frame loop, the logo sequence and the settings
 * it writes back. The constructor sets the arrow defaults, finds the save folder and reads the
 * profiles. Init then reads the settings, starts the engine, opens the log (flushing the lines
 * Warn kept), makes a sound manager or a silent one, queues the preload list and starts the logos
 * and the intro music. Once the logos are over, each Update loads one queued resource until the
 * loader is done. Only then does the running level get input and do the profiles get saved. Render
 * draws the backdrops, the level and the base's UI, then the logos over them until ShowLogos
 * reports the sequence over.
 */
#include "game/Brevant.h"
#include "game/FDialogFiles.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/CKEMSoundManagerBase.h"
#include "engine/FIniFile.h"
#include "engine/ui/CKEMUILoader.h"
#include "game/CKEMBrevantResource.h"
#include "game/CKEMMeshResource.h"
#include "game/FAchievements.h"
#include "game/FArcadeList.h"
#include "game/FBackgroundCache.h"
#include "game/FLevel.h"
#include "game/FLevelHost.h"
#include "game/FModelBase.h"
#include "game/FProfile.h"
#include "game/FQuest.h"
#include "game/FSaveFolder.h"
#include "platform/host/HeapLargePages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Section of the task dialog file whose "dialogs" key gives the row count.
const char* const kParams = "params";
const char* const kDialogFolder = "media\\dialogs\\";
const char* const kQuestFile = "media\\quest\\1quest.xml";
constexpr int32_t kDefaultArrow = 200;
const char* const kLogo1 = "logo1";
const char* const kLogo2 = "logo2";
constexpr int32_t kMaxTaskDialogs = 1000;
// Logo timings in seconds from logoStart: logo 1 starts fading after 2, logo 2 after 5, and the
// sequence ends after 8.
constexpr float kLogoHold = 2.0f;
constexpr float kLogo2Fade = 5.0f;
constexpr float kLogoEnd = 8.0f;
// Multiplies the logo timer's last time to give the alpha (on a 0..255 scale) taken off in each
// frame.
constexpr float kLogoFadeSpeed = 1.6f;

// Stands in when no sound manager can be made: the game runs silent and
// every caller keeps a manager to talk to.
class SilentSoundManager : public CKEMSoundManagerBase {
public:
    // Init succeeds, so start-up carries on; the loads report E_FAIL, so nothing is ever loaded or
    // played.
    int32_t Init(HINSTANCE, HWND) override { return 0; }
    int32_t LoadSound(const char*, const char*, int32_t) override { return E_FAIL; }
    int32_t LoadMusic(const char*, const char*, int32_t) override { return E_FAIL; }
    void PlaySound(const char*) override {}
    void PlayMusic(const char*, int32_t) override {}
    void StopMusic() override {}
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    float GetMusicVolume() override { return musicVolume; }
    float GetSoundVolume() override { return soundVolume; }
    int32_t IsMusicPlaying() override { return 0; }
    void PauseMusic() override {}
    void ResumeMusic() override {}

private:
    // The volumes are only remembered, so the getters give back what was last set, and 0 before
    // that.
    float musicVolume = 0.0f, soundVolume = 0.0f;
};

} // namespace

// Every pair starts at (200, 200), so the arrow heights hold even when the arrow file never loads.
Brevant::Brevant(HINSTANCE instance) : CKEMGame(instance)
{
    for (auto& world : arrowPositions)
        for (auto& pair : world)
            pair[0] = pair[1] = kDefaultArrow;
    // The folder is found before LoadProfiles, which reads from it; warnings from these steps are
    // kept by Warn until Init opens the log.
    saveFolder = FSaveFolder::Make();
    LoadProfiles();
}

Brevant::~Brevant()
{
    // The last chance for what could not be written while the game ran.
    if (HasUnsavedProfiles()) {
        // The retry runs while the profiles still exist; a second failure is only logged.
        RetrySaves();
        if (HasUnsavedProfiles())
            log.PrintError("[SAVE] Profiles could not be written before the game ended: their latest changes are lost");
    }
    // The running level is deleted before the host it was created with.
    DeleteRunningLevel();
    delete levelHost;
    levelHost = nullptr;
    delete quest;
    quest = nullptr;
    delete arcadeList;
    arcadeList = nullptr;
    // The profiles are owned here and profile only points into this list, so it is cleared with
    // them.
    for (FProfile* p : profiles)
        delete p;
    profiles.clear();
    profile = nullptr;
    FAchievements::Clear();
    DestroySoundManager(soundManager);
    soundManager = nullptr;
    mapEvents.newTasks.clear();
    taskDialogs.clear();
}

int32_t Brevant::Init()
{
    width = 800;
    height = 600;
    clearColor = 0xFFFFFFFF;
    // Settings are read first, because the full-screen flag and the logging switch below come from
    // them.
    LoadConfig();
    SetFullScreenFlag(gameSettings.fullScreen);
    // The base's result is returned at the end, but every later step runs whatever it is.
    const int32_t result = CKEMGame::Init();
    if (gameSettings.logging)
        InitLog();
    keepEarlyLogLines = false; // without a log they have nowhere to go
    earlyLogLines.clear();

    soundManager = CreateSoundManager("AUDIERE");
    if (!soundManager) {
        log.PrintWarning("No sound manager: the game runs without sound.");
        soundManager = new SilentSoundManager;
    }
    soundManager->Init(instance, window);
    // The constructor has already loaded the profiles, so the current profile's volumes win over
    // the config defaults.
    const float musicVolume = profile ? profile->GetMusicVolume() : gameSettings.defMusic;
    SetMusicVolume(musicVolume);
    SetSoundVolume(profile ? profile->GetSoundVolume() : gameSettings.defSound);
    shared.savedMusicVolume = musicVolume;

    // The queue is filled here but loaded only after the logos, one item per Update.
    GeneratePreload();
    strings.Load("media\\text\\text.xml");
    ui.SetDialogFolder(kDialogFolder);
    CKEMUILoader::SetDialogFolder(kDialogFolder);
    ui.ShowFirstDialog(FDialogFiles::kLoadingDialog);
    // Without a resource manager the logo ids stay -1 and ShowLogos draws nothing, but the
    // sequence still times out.
    if (resourceManager) {
        resourceManager->LoadTexture(kLogo1, &logoTexture1);
        resourceManager->LoadTexture(kLogo2, &logoTexture2);
    }
    soundManager->LoadMusic("media\\sounds\\menu.ogg", "intro_music", 1);
    PlayMusic("intro_music");
    // ShowLogos measures every phase of the sequence from logoStart.
    logoTimer.Start();
    logoStart = logoTimer.GetTime();
    std::fill(std::begin(shared.backgroundTint), std::end(shared.backgroundTint), 1.0f);
    LoadColorGroups();
    LoadArrowPositions();
    return result;
}

HICON Brevant::GetIcon()
{
    return LoadIconA(instance, MAKEINTRESOURCEA(101));
}

void Brevant::InitLog()
{
    CKEMGame::InitLog();
    // Lines kept before the log opened are written as warnings in their order, then dropped.
    for (const std::string& line : earlyLogLines)
        log.PrintWarning("%s", line.c_str());
    earlyLogLines.clear();
}

void Brevant::Warn(const std::string& text)
{
    // With the log open the line is written at once, and before Init has finished it is kept;
    // after that, with logging off, it is dropped.
    if (log.file)
        log.PrintWarning("%s", text.c_str());
    else if (keepEarlyLogLines)
        earlyLogLines.push_back(text);
}

bool Brevant::LoadConfig(const char* path)
{
    std::vector<std::string> logLines;
    // Init calls this before the log opens, so the settings loader's messages are kept by Warn and
    // written once InitLog runs.
    const bool read = gameSettings.Load(path, &logLines);
    for (const std::string& line : logLines)
        Warn(line);
    return read;
}

void Brevant::LoadArrowPositions(const char* path)
{
    FIniFile ini;
    if (!ini.Load(path))
        return;
    char section[16], key[16];
    for (int32_t w = 0; w < kWorlds; ++w) {
        // Sections are 1-based: world index 2 reads "World3", and level index 4 reads the keys
        // "5-a1" and "5-a2".
        snprintf(section, sizeof section, "World%d", w + 1);
        for (int32_t l = 0; l < kLevels; ++l) {
            snprintf(key, sizeof key, "%d-a1", l + 1);
            const int32_t a1 = ini.GetInt(section, key, kDefaultArrow);
            snprintf(key, sizeof key, "%d-a2", l + 1);
            arrowPositions[w][l][0] = a1;
            // A missing a2 takes a1's value: with 5-a1=150 and no 5-a2 the pair is (150, 150), and
            // with neither key it is (200, 200).
            arrowPositions[w][l][1] = ini.GetInt(section, key, a1);
        }
    }
}

void Brevant::GetArrowPosition(int32_t world, int32_t levelId, int32_t* a1, int32_t* a2) const
{
    // Takes the 1-based world and level that the profile position gives; world 0, as the level
    // host passes without a profile, gets the default.
    if (world < 1 || world > kWorlds || levelId < 1 || levelId > kLevels) {
        *a1 = *a2 = kDefaultArrow;
        return;
    }
    *a1 = arrowPositions[world - 1][levelId - 1][0];
    *a2 = arrowPositions[world - 1][levelId - 1][1];
}

void Brevant::GeneratePreload(const char* path)
{
    // The game's own resource is queued even when the preload file cannot be read.
    loader.Add(new CKEMBrevantResource());
    CKEMXMLLoader xml;
    pug::xml_node preload, group;
    if (!xml.Load(path) || !xml.GetChildNode(xml.GetRootNode(), "preload", preload))
        return;
    // Stops at the first group whose name attribute is exactly "init"; later groups with that name
    // are ignored.
    for (int found = xml.GetChildNode(preload, "group", group); found;
         found = xml.GetNextChildNode(preload, "group", group))
        if (group.has_attribute("name") && strcmp(group.attribute("name").value(), "init") == 0)
            break;
    // When not even a first group was found, nothing beyond the data step is queued.
    if (group.empty())
        return;
    for (pug::xml_node item = group.first_child(); !item.empty(); item = item.next_sibling()) {
        // Only element children named resource that carry a name are queued, in document order;
        // comments and other tags are skipped.
        if (item.type() != pug::node_element || strcmp(item.name(), "resource") != 0 || !item.has_attribute("name"))
            continue;
        const std::string type = item.attribute("type").value();
        const char* name = item.attribute("name").value();
        const bool hasId = item.has_attribute("id");
        const char* id = item.attribute("id").value();
        // Sound and music need an id; an item without one, or of any other type, is skipped.
        if (type == "texture")
            loader.Add(new CKEMTextureResource(name, nullptr));
        else if (type == "model")
            loader.Add(new CKEMMeshResource(name));
        else if (type == "dialog")
            loader.Add(new CKEMDlgXMLResource(name));
        else if (type == "sound" && hasId)
            loader.Add(new CKEMSoundResource(name, id));
        else if (type == "music" && hasId)
            loader.Add(new CKEMMusicResource(name, id));
    }
}

void Brevant::LoadGameData()
{
    levelSettings.Reset();
    auto* newQuest = new FQuest();
    // The quest takes its colour thresholds from the groups Init loaded, so LoadColorGroups must
    // have run first.
    newQuest->Load(kQuestFile, GetColorGroups());
    // SetQuest and SetArcadeList delete the objects they replace.
    SetQuest(newQuest);
    auto* list = new FArcadeList();
    list->Load("arcade.ini");
    SetArcadeList(list);
    // The task table is appended to, so a second call doubles its rows.
    LoadTaskDialogs();
    FAchievements::Load();
}

void Brevant::LoadTaskDialogs(const char* path)
{
    FIniFile ini;
    if (!ini.Load(path))
        return;
    // Far more rows than there are task types; a larger count in a damaged file would only take the memory.
    const int32_t count = std::min(ini.GetInt(kParams, "dialogs", 0), kMaxTaskDialogs);
    // Reads the sections dialog0..dialog(count-1): with dialogs=3 that is dialog0, dialog1 and
    // dialog2; a negative or missing count reads none.
    for (int32_t i = 0; i < count; ++i) {
        const std::string section = "dialog" + std::to_string(i);
        // A missing task_type gives -1 and a missing dialog gives an empty name; the row is kept
        // either way.
        taskDialogs.push_back(
            {ini.GetInt(section.c_str(), "task_type", -1), ini.GetString(section.c_str(), "dialog", "")});
    }
}

const char* Brevant::GetTaskDialog(int32_t taskType) const
{
    // Linear search in which, for a duplicate task type, the earliest row wins.
    for (const FTaskDialogEntry& entry : taskDialogs)
        if (entry.taskType == taskType)
            return entry.dialog.c_str();
    return nullptr;
}

void Brevant::LoadColorGroups()
{
    ::LoadColorGroups("groups.ini", colourGroups);
}

void Brevant::SetQuest(FQuest* newQuest)
{
    // Passing the current pointer again keeps that object alive; any other value, null included,
    // deletes the old one.
    if (newQuest != quest)
        delete quest;
    quest = newQuest;
}

void Brevant::SetArcadeList(FArcadeList* newList)
{
    if (newList != arcadeList)
        delete arcadeList;
    arcadeList = newList;
}

// ---- Frame ----

void Brevant::UpdateScene(float step)
{
    CKEMGame::UpdateScene(step);
    // The level and the danger countdown advance only when the game is unpaused and active.
    if (!IsPaused() && active) {
        if (level)
            level->Update(step);
        float& countdown = shared.dangerCountdown;
        // A positive countdown ticks down only while the model is not paused, so 3.0 with step 0.5
        // gives 2.5. Once the danger is over, or with no level, it is set to -1, which stops it
        // here.
        if (countdown > 0.0f) {
            FModelBase* model = level ? level->GetModel() : nullptr;
            if (!model || !model->IsPaused())
                countdown -= step;
            if (!model || !model->IsDanger())
                countdown = -1.0f;
        }
    }
    // Backdrops keep moving while the game is paused.
    FBackgroundCache::UpdateAll(step);
}

void Brevant::Update(float dt)
{
    CKEMGame::Update(dt);
    // Until loading is done nothing below runs: there is no level input and no profile saving.
    if (!loaded) {
        if (logosCompleted) {
            // One queued resource is loaded per update, and only once the logos are over.
            loader.LoadNext();
            loaded = loader.IsDone();
            if (loaded)
                HeapLargePages::GiveBack(); // the start-up's heap settings end with it
        }
        return;
    }
    if (level && !IsPaused() && active)
        level->HandleInput(dt);
    // Retries and notices for failed profile writes run only on loaded frames.
    KeepProfilesSaved(dt);
#ifdef QUILLMERE_CHEATS
    if (HandleDeveloperKeys())
        return;
#endif
    // Cleared once per loaded update; a developer key that ends the update leaves it as it was.
    shared.optionsGuard = 0;
}

void Brevant::Render(float dt, float alpha)
{
    // The counters restart each frame, and the level adds to them through the level host while it
    // renders.
    drawnCubes = totalCubes = 0;
    if (g_pRenderDevice) {
        g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_MIN_FILTER, CKEM_TFN_LINEAR);
        g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_MAG_FILTER, CKEM_TFG_LINEAR);
        g_pRenderDevice->SetTextureStageState(0, CKEM_TSS_MIP_FILTER, CKEM_TFP_LINEAR);
    }
    // A paused game draws the backdrops and the level with alpha 0.
    if (IsPaused())
        alpha = 0.0f;
    FBackgroundCache::DrawAll(dt, alpha);
    if (level)
        level->Render(dt, alpha);
    CKEMGame::Render(dt, alpha);
    // The logos are drawn after everything else, so they lie on top; once ShowLogos returns 1 it
    // is not called again.
    if (!logosDone)
        logosDone = ShowLogos();
}

int32_t Brevant::ShowLogos()
{
    if (g_pRenderer && resourceManager) {
        // Logo 2 is drawn first, so logo 1 covers it while both are visible.
        const std::pair<int32_t, float> logos[] = {{logoTexture2, logoAlpha2}, {logoTexture1, logoAlpha1}};
        for (const auto& [id, alpha] : logos) {
            CKEMTexture* texture = id >= 0 ? resourceManager->GetTexture(id) : nullptr;
            if (!texture || alpha <= 0.000001f)
                continue;
            const float src[4] = {0.0f, 0.0f, float(texture->imageWidth), float(texture->imageHeight)};
            // Each logo is stretched over the whole 800×600 screen, whatever its image size.
            const float dst[4] = {0.0f, 0.0f, 800.0f, 600.0f};
            // The alpha is truncated, clamped to 0..255 and put in the top byte over white, so
            // 127.9 gives 0x7FFFFFFF.
            const uint32_t a = uint32_t(std::clamp(int32_t(alpha), 0, 255));
            g_pRenderer->DrawImageColor(texture, src, dst, 0x00FFFFFFu | (a << 24), 0);
        }
    }
    const float t = GetTotalTime() - logoStart;
    // The timer is never marked, so the fade quickens as the sequence goes on.
    if (t > kLogoHold)
        logoAlpha1 -= kLogoFadeSpeed * logoTimer.GetLastTime();
    if (t > kLogo2Fade)
        logoAlpha2 -= kLogoFadeSpeed * logoTimer.GetLastTime();
    // The clamp keeps the alphas from going negative, and a zero alpha skips the draw.
    logoAlpha1 = std::max(logoAlpha1, 0.0f);
    logoAlpha2 = std::max(logoAlpha2, 0.0f);
    // After 8 seconds the sequence ends even when an alpha is still above zero.
    if (t > kLogoEnd) {
        log.PrintLog("Logo completed");
        logosCompleted = 1;
        return 1;
    }
    return 0;
}

// ---- Settings written back ----

int32_t Brevant::SetFullScreen(int32_t fs)
{
    const int32_t result = CKEMGame::SetFullScreen(fs);
    FGameSettings::WriteSwitch(&FGameSettings::fullScreen, fs);
    return result;
}

void Brevant::SetSoundOn(int32_t on)
{
    gameSettings.Switch(&FGameSettings::soundOn, on);
    // On sets the volume to 1 and off sets it to 0, whatever the profile's own volume was.
    SetSoundVolume(on ? 1.0f : 0.0f);
}

void Brevant::SetMusicOn(int32_t on)
{
    gameSettings.Switch(&FGameSettings::musicOn, on);
    SetMusicVolume(on ? 1.0f : 0.0f);
}

void Brevant::SetMusicVolume(float volume)
{
    // Does nothing before Init has made a manager.
    if (soundManager)
        soundManager->SetMusicVolume(volume);
}

void Brevant::SetSoundVolume(float volume)
{
    if (soundManager)
        soundManager->SetSoundVolume(volume);
}
