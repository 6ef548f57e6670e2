// The shape readers: the same bytes as a picture of a board and as a voxel block.
#include "FuzzInput.h"

#include "game/FFormHolderBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWrite("input.bse", data, size);
    FPlaneFileHolder plane;
    plane.LoadFile(path.c_str());
    plane.Init(1, 12, 1);
    FBSVFileHolder voxels;
    voxels.LoadFile(path.c_str());
    voxels.Init(1, 1, 1);
    return 0;
}
