// The one configuration of the image decoder, shared by its implementation
// (StbImage.cpp) and the loader: only the formats the game ships, since every
// other decoder would be attack surface for a damaged file and nothing more.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
