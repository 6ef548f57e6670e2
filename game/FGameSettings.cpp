/*
 * Reads and writes the "params" section of the settings file through one table of keys. Each entry
 * ties a key name to a field by member pointer, and its kind decides how the key is read and
 * whether it is written back. Load walks the table in order and reads each field with its current
 * value as the default. Switch and WriteSwitch find a switch's entry by its field and rewrite only
 * that key in the existing file.
 */
#include "game/FGameSettings.h"

#include "engine/FIniFile.h"
#include "game/FIniValues.h"
#include "game/FLevelSettings.h"

namespace {

const char* const kSection = "params";

// Keeps a value within what the game can use; *why receives the line for the
// log when it had to, naming source.
using Cap = int32_t (*)(int32_t value, const char* source, std::string* why);

// One key of the file and the field it fills. Booleans accept "1", "0",
// "true" and "false" in any case; numbers are the number the text starts with.
struct Key {
    enum Kind { kBool, kSwitch, kInt, kFloat, kWrittenOnly } kind;
    const char* name;
    // Bool, switch, int and written-only keys use whole with real null; float keys use real with
    // whole null.
    int32_t FGameSettings::*whole;
    float FGameSettings::*real;
    Cap cap;
};

constexpr Key BoolKey(const char* name, int32_t FGameSettings::*field)
{
    return {Key::kBool, name, field, nullptr, nullptr};
}
// A boolean written back when it changes.
constexpr Key SwitchKey(const char* name, int32_t FGameSettings::*field)
{
    return {Key::kSwitch, name, field, nullptr, nullptr};
}
constexpr Key IntKey(const char* name, int32_t FGameSettings::*field, Cap cap = nullptr)
{
    return {Key::kInt, name, field, nullptr, cap};
}
constexpr Key FloatKey(const char* name, float FGameSettings::*field)
{
    return {Key::kFloat, name, nullptr, field, nullptr};
}
// A switch written back when it changes but never read.
constexpr Key WrittenKey(const char* name, int32_t FGameSettings::*field)
{
    return {Key::kWrittenOnly, name, field, nullptr, nullptr};
}

using S = FGameSettings;
// The table's order is the read order, and FindSwitch returns the first entry whose field matches.
const Key kKeys[] = {
    FloatKey("xcombo_dec_speed", &S::xcomboDecSpeed),
    SwitchKey("full_screen", &S::fullScreen),
    SwitchKey("smooth_on", &S::smoothOn),
    SwitchKey("anim_on", &S::animOn),
    FloatKey("brevant_modif", &S::brevantModif),
    FloatKey("zen_modif", &S::zenModif),
    FloatKey("xcombo_drop_dawn", &S::xcomboDropDown),
    IntKey("misses_per_line", &S::missesPerLine),
    IntKey("lines_per_misses", &S::linesPerMisses, FLevelSettings::CapLinesPerMiss),
    BoolKey("disable_misses", &S::disableMisses),
    IntKey("right_hint", &S::rightHint),
    BoolKey("show_pedistals", &S::showPedestals),
    BoolKey("play_last", &S::playLast),
    BoolKey("click_fall", &S::clickFall),
    BoolKey("skip_summary", &S::skipSummary),
    BoolKey("only_big", &S::onlyBig),
    BoolKey("logging", &S::logging),
    FloatKey("def_sound", &S::defSound),
    FloatKey("def_music", &S::defMusic),
    WrittenKey("sound_on", &S::soundOn),
    WrittenKey("music_on", &S::musicOn),
};

const Key* FindSwitch(int32_t FGameSettings::*field)
{
    for (const Key& key : kKeys)
        if ((key.kind == Key::kSwitch || key.kind == Key::kWrittenOnly) && key.whole == field)
            return &key;
    return nullptr;
}

} // namespace

bool FGameSettings::Load(const char* path, std::vector<std::string>* logLines)
{
    FIniFile ini;
    if (!ini.Load(path))
        return false;
    for (const Key& key : kKeys) {
        switch (key.kind) {
        case Key::kBool:
        case Key::kSwitch:
            // The field's current value is the default, so a key missing from the file leaves the
            // field unchanged.
            this->*key.whole = ini.GetBool(kSection, key.name, this->*key.whole);
            break;
        case Key::kInt: {
            const int32_t value = ini.GetInt(kSection, key.name, this->*key.whole);
            std::string why;
            // The cap gets the path and key as its source, for example "config.ini
            // lines_per_misses", and fills why only when it had to change the value.
            this->*key.whole = key.cap ? key.cap(value, (std::string(path) + " " + key.name).c_str(), &why) : value;
            if (!why.empty() && logLines)
                logLines->push_back(why);
            break;
        }
        case Key::kFloat:
            this->*key.real = IniFloat(ini, kSection, key.name, this->*key.real);
            break;
        // Written-only keys are skipped here, so soundOn and musicOn keep their defaults whatever
        // the file says.
        case Key::kWrittenOnly:
            break;
        }
    }
    return true;
}

void FGameSettings::Switch(int32_t FGameSettings::*field, int32_t on, const char* path)
{
    // The field changes even when the file cannot be loaded or written.
    this->*field = on;
    WriteSwitch(field, on, path);
}

void FGameSettings::WriteSwitch(int32_t FGameSettings::*field, int32_t on, const char* path)
{
    // FindSwitch matches only switch and written-only entries, so a plain boolean such as logging
    // writes nothing here.
    const Key* key = FindSwitch(field);
    FIniFile ini;
    if (!key || !ini.Load(path))
        return;
    ini.SetString(kSection, key->name, on ? "true" : "false");
    ini.Save(path);
}
