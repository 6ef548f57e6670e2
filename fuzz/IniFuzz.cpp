// The ini reader: load, read the typed values, save and load again.
#include "FuzzInput.h"

#include "engine/FIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("input.ini", data, size);
    FIniFile ini;
    if (!ini.Load(path.c_str()))
        return 0;
    ini.GetInt("params", "width", 1);
    ini.GetBool("level", "perfects_enabled", 1);
    ini.GetString("holder", "name", "");
    const std::string saved = FuzzFolder() + "/saved.ini";
    ini.Save(saved.c_str());
    FIniFile again;
    again.Load(saved.c_str());
    return 0;
}
