// Shared by the fuzz targets. The loaders read files by name, so each input
// is written to a scratch file of this process first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The process's scratch folder (made on first use, removed at exit).
const std::string& FuzzFolder();
// Writes the input to the scratch folder under name; returns its path.
std::string FuzzWrite(const char* name, const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
