// The engine core library's whole public surface.
#pragma once

#include "core/CKEMErrors.h"
#include "core/CKEMLog.h"
#include "core/CKEMSingleton.h"
#include "core/CKEMTimer.h"
