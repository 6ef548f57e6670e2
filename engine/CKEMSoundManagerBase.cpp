#include "engine/CKEMSoundManagerBase.h"

int32_t CKEMSoundManagerBase::VolumeToPercent(float volume)
{
    // Widened before the product: in float arithmetic 0.69999999f x 100 would round up to 70.
    return int32_t(double(volume) * 100.0);
}
