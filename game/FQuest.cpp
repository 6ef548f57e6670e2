/*
 * Parses the quest XML into owned worlds and levels and answers lookups by position or by id. Load
 * reads each world's attributes, then reads every level's own level file through FLevelSettings.
 * Worlds and levels sit behind unique_ptr, so the pointers that GetWorld, GetLevel and the Find
 * calls return stay valid until the next Load. Copying a world copies each level, and each level
 * copies its settings.
 */
#include "game/FQuest.h"

#include "core/CKEMXMLLoader.h"

#include <strings.h>

namespace {

const char* const kQuestFolder = "media\\quest\\";

bool IsElement(pug::xml_node node, const char* name)
{
    // Element names match without regard to case, so "World" counts as "world".
    return node.type() == pug::node_element && strcasecmp(node.name(), name) == 0;
}

// The document's first element, or the null node.
pug::xml_node FirstElement(pug::xml_node root)
{
    pug::xml_node node = root.first_child();
    // Skips declarations, comments and other non-element nodes ahead of the root element.
    while (!node.empty() && node.type() != pug::node_element)
        node = node.next_sibling();
    return node;
}

} // namespace

FQuestLevel::FQuestLevel(const FQuestLevel& other)
    : id(other.id), nextWorld(other.nextWorld), nextLevel(other.nextLevel), open(other.open),
      mandatory(other.mandatory), settingFile(other.settingFile)
{
    // Settings go through Assign, which is not a member copy.
    settings.Assign(other.settings);
}

void FQuestLevel::GetNext(int32_t* world, int32_t* level) const
{
    if (world)
        *world = nextWorld;
    if (level)
        *level = nextLevel;
}

FQuestWorld::FQuestWorld(const FQuestWorld& other)
{
    *this = other;
}

FQuestWorld& FQuestWorld::operator=(const FQuestWorld& other)
{
    // Without this guard, self-assignment would clear levels before copying them.
    if (this == &other)
        return *this;
    id = other.id;
    tasks = other.tasks;
    nextWorld = other.nextWorld;
    nextLevel = other.nextLevel;
    back = other.back;
    levels.clear();
    for (const auto& level : other.levels)
        levels.push_back(std::make_unique<FQuestLevel>(*level));
    return *this;
}

void FQuestWorld::GetNext(int32_t* world, int32_t* level) const
{
    if (world)
        *world = nextWorld;
    if (level)
        *level = nextLevel;
}

FQuestLevel* FQuestWorld::GetLevel(int32_t index) const
{
    return index >= 0 && index < GetLevelCount() ? levels[size_t(index)].get() : nullptr;
}

bool FQuest::Load(const char* path, const FColorGroup* groups)
{
    // Cleared first, so a failed load leaves only what was read before the failure.
    worlds.clear();
    CKEMXMLLoader xml;
    if (!xml.Load(path))
        return false;
    pug::xml_node quest = FirstElement(xml.GetRootNode());
    if (!IsElement(quest, "quest"))
        return false;

    for (pug::xml_node w = quest.first_child(); !w.empty(); w = w.next_sibling()) {
        if (!IsElement(w, "world"))
            continue;
        // The world is appended before its levels are read, so a bad level child still leaves this
        // world in place.
        worlds.push_back(std::make_unique<FQuestWorld>());
        FQuestWorld& world = *worlds.back();
        world.back = xml.GetAttributeString(w, "back", "");
        world.id = xml.GetAttributeInt(w, "id", 0);
        world.tasks = xml.GetAttributeInt(w, "tasks", 0);
        world.nextLevel = xml.GetAttributeInt(w, "next_level", 0);
        world.nextWorld = xml.GetAttributeInt(w, "next_world", 0);

        for (pug::xml_node l = w.first_child(); !l.empty(); l = l.next_sibling()) {
            // Text and comments inside a world are ignored; any other element fails the whole
            // load.
            if (l.type() != pug::node_element)
                continue;
            if (!IsElement(l, "level"))
                return false;
            world.levels.push_back(std::make_unique<FQuestLevel>());
            FQuestLevel& level = *world.levels.back();
            // For example, setting_file "w1l1" gives "media\quest\w1l1"; a missing attribute
            // leaves only the folder.
            level.settingFile = std::string(kQuestFolder) + xml.GetAttributeString(l, "setting_file", "");
            // The load result is not checked, so a level is kept even when its file cannot be
            // read.
            level.settings.Load(level.settingFile.c_str(), groups);
            level.id = xml.GetAttributeInt(l, "id", 0);
            level.nextLevel = xml.GetAttributeInt(l, "next_level", 0);
            level.nextWorld = xml.GetAttributeInt(l, "next_world", 0);
            level.open = xml.GetAttributeBool(l, "open", 0) != 0;
            // Unless the file says otherwise, a level starts closed and counts as mandatory.
            level.mandatory = xml.GetAttributeBool(l, "mandatory", 1) != 0;
        }
    }
    return true;
}

FQuestWorld* FQuest::GetWorld(int32_t index) const
{
    return index >= 0 && index < GetWorldCount() ? worlds[size_t(index)].get() : nullptr;
}

FQuestWorld* FQuest::FindWorld(int32_t id) const
{
    // With duplicate ids, the earlier world wins.
    for (const auto& world : worlds)
        if (world->id == id)
            return world.get();
    return nullptr;
}

FQuestLevel* FQuest::FindLevel(int32_t worldId, int32_t levelId) const
{
    for (const auto& world : worlds) {
        if (world->id != worldId)
            continue;
        for (const auto& level : world->levels)
            if (level->id == levelId)
                return level.get();
    }
    return nullptr;
}
