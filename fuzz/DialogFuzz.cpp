// A dialog file: parsed (the document cache is emptied for each input, the
// scratch folder is the dialog folder) and built into a control tree on a
// recording device of 800 x 600, images found from the game's working directory.
#include "FuzzInput.h"
#include "FuzzRenderer.h"

#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIControl.h"
#include "engine/ui/CKEMUILoader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRecordingRenderer();
    CKEMUILoader::SetDialogFolder((FuzzFolder() + "/").c_str());
    FuzzWrite("dialog.xml", data, size);
    CKEMUILoader::ClearCache();
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    CKEMUILoader loader;
    std::unique_ptr<CKEMUIControl> root(loader.LoadDialog("dialog.xml", nullptr));
    CKEMUILoader::ClearCache();
    return 0;
}
