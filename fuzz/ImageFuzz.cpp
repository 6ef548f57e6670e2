// The image loader, and the steps the textures take from a loaded image.
#include "FuzzInput.h"

#include "devices/imageloader/CKEMImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("input.img", data, size);
    CKEMImage* image = CKEMLoadImage(path.c_str());
    if (!image)
        return 0;
    image->GenerateMipMaps(3);
    CKEMImage* parts = nullptr;
    int* offsets = nullptr;
    int count = 0;
    image->GetDevidedImage(256, 256, parts, count, offsets);
    CKEMDestroyImageArray(parts);
    CKEMDestroyOffsetArray(offsets);
    CKEMDestroyImage(image);
    return 0;
}
