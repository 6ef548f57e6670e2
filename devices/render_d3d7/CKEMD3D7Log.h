// Log lines of the render plug-in. The log belongs to the game; a device used
// without one (a test, a tool) logs nothing.
#pragma once

#include "core/CKEMLog.h"

#define CKEM_D3D7_LOG(...)                                                      \
    do {                                                                        \
        if (CKEMLog* log_ = CKEMSingleton<CKEMLog>::GetSingletonPtr())          \
            log_->PrintLog(__VA_ARGS__);                                        \
    } while (0)

#define CKEM_D3D7_ERROR(...)                                                    \
    do {                                                                        \
        if (CKEMLog* log_ = CKEMSingleton<CKEMLog>::GetSingletonPtr())          \
            log_->PrintError(__VA_ARGS__);                                      \
    } while (0)
