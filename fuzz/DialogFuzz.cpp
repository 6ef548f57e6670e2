// A dialog file: parsed (the document cache is emptied for each input, the
// scratch folder is the dialog folder) and built into a control tree on a
// recording device of 800 x 600, images found from the game's working directory.
#include "FuzzInput.h"

#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUIControl.h"
#include "engine/ui/CKEMUILoader.h"
#include "tests/engine/CKEMRendererTestDevice.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CKEMRenderer* renderer = [] {
        auto* device = new RecordingDevice;  // owned by the renderer
        device->Init(nullptr, 800, 600, 0);
        g_pRenderDevice = device;
        CKEMUILoader::SetDialogFolder((FuzzFolder() + "/").c_str());
        return new CKEMRenderer;
    }();
    (void)renderer;
    FuzzWrite("dialog.xml", data, size);
    CKEMUILoader::ClearCache();
    CKEMResourceManager manager(nullptr);
    manager.AddSearchPath(CKEMResourceManager::kImageFolders, "media\\images\\");
    CKEMUILoader loader;
    std::unique_ptr<CKEMUIControl> root(loader.LoadDialog("dialog.xml", nullptr));
    CKEMUILoader::ClearCache();
    return 0;
}
