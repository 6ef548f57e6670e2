// The image decoder's implementation, in a file of its own so that the build
// can treat it as the third-party code it is.
#define STB_IMAGE_IMPLEMENTATION
#include "devices/imageloader/StbImageConfig.h"
