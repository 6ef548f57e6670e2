// The engine core library's whole public surface.
#pragma once

#include "core/CKEMCollision.h"
#include "core/CKEMColor.h"
#include "core/CKEMErrors.h"
#include "core/CKEMFile.h"
#include "core/CKEMLog.h"
#include "core/CKEMMatrix.h"
#include "core/CKEMSingleton.h"
#include "core/CKEMTimer.h"
#include "core/CKEMVector.h"
#include "core/CKEMXMLLoader.h"
