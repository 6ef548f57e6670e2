// The one configuration of the image decoder, shared by its implementation
// (StbImage.cpp) and the loader: only the formats the game ships, since every
// other decoder would be attack surface for a damaged file and nothing more.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Far above any picture the game ships (a few hundred pixels a side); a
// larger side is refused before anything is allocated.
#define STBI_MAX_DIMENSIONS 4096
// Every allocation of the decoder goes through these, which refuse a block
// larger than any accepted picture needs: a chunk length or a compressed
// stream of a small damaged file can otherwise claim gigabytes.
#include <cstddef>
void* StbMalloc(size_t size);
void* StbRealloc(void* block, size_t size);
#define STBI_MALLOC(size) StbMalloc(size)
#define STBI_REALLOC(block, size) StbRealloc(block, size)
#define STBI_FREE(block) free(block)
#include <stb_image.h>
