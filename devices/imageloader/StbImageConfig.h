// The one configuration of the image decoder, shared by its implementation
// (StbImage.cpp) and the loader: only the formats the game ships, since every
// other decoder would be attack surface for a damaged file and nothing more.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Four times the largest side the game ships or a texture of the render
// device can take; a larger side is refused before anything is allocated.
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>
