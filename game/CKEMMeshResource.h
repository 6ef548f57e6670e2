// A preload item that warms the model cache with one model of "media\\models\\".
#pragma once

#include "engine/CKEMResourceLoader.h"

#include <string>

class CKEMMeshResource : public CKEMResource {
public:
    explicit CKEMMeshResource(const char* name);
    void Load() override;

private:
    std::string name;
};
