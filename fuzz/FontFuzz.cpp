// A bitmap font file through the resource manager: as it stands (most inputs
// are short of the fixed record table) and padded with zeros to the full
// table, so the records the input does hold are read. The glyph pages load
// on a recording device from the game's working directory.
#include "FuzzInput.h"
#include "FuzzRenderer.h"

#include "engine/CKEMFont.h"
#include "engine/CKEMResourceManager.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRecordingRenderer();
    std::vector<uint8_t> padded(data, data + size);
    if (padded.size() < CKEMFont::kFileSize)
        padded.resize(CKEMFont::kFileSize);
    const std::string shortPath = FuzzWrite("short.fnt", data, size);
    const std::string fullPath = FuzzWrite("full.fnt", padded.data(), padded.size());
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\fonts\\");
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    for (const std::string& path : {shortPath, fullPath}) {
        int32_t id = -1;
        if (manager.LoadFont(path.c_str(), &id) == 0) {
            CKEMFont* font = manager.GetFont(id);
            const char* text = "Quillmere 123 \xe9";
            font->MeasureString(text, 8);
            font->GetCharIndexAt(text, 14, 40.0f);
        }
    }
    return 0;
}
