// The image decoder's implementation, in a file of its own so that the build
// can treat it as the third-party code it is.
#define STB_IMAGE_IMPLEMENTATION
#include "devices/imageloader/StbImageConfig.h"

#include <cstdlib>

namespace {

// The largest block a picture the loader accepts can need: 4096 x 4096 pixels
// of four 16-bit channels, and the filter byte of each row.
constexpr size_t kMaxDecoderBlock = size_t(4096) * 4096 * 8 + 4096;

} // namespace

void* StbMalloc(size_t size) { return size <= kMaxDecoderBlock ? malloc(size) : nullptr; }

void* StbRealloc(void* block, size_t size) { return size <= kMaxDecoderBlock ? realloc(block, size) : nullptr; }
