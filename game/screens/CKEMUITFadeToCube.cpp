/*
 * Animates a dialog from a start box towards targetPosition and targetSize. An eased factor s
 * blends both position and size, a matrix applies them, and the alpha is faded.
 */
#include "game/screens/CKEMUITFadeToCube.h"

#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIMessage.h"
#include "game/Brevant.h"

#include <algorithm>
#include <cmath>

void CKEMUITFadeToCube::Start(CKEMUIDialog* dialog)
{
    time = 0;
    duration = 0.5f;
    startSize = CKEMVector2(500, 500);
    float x = 0, y = 0;
    if (dialog)
        dialog->GetScreenPosition(x, y);
    // The 500 x 500 box is centred at x + 100 horizontally and at y vertically.
    startPosition = CKEMVector2(x + 100 - 250, y - 250);
}

void CKEMUITFadeToCube::Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog*, CKEMUITransState& state)
{
    if (Brevant* app = Brevant::GetSingletonPtr()) {
        const auto& step = app->GetShared().mapScrollStep;
        // The end point moves by the map's scroll step every frame, so the box lands where the
        // cube is now.
        targetPosition.x += float(step.x);
        targetPosition.y += float(step.y);
    }
    time += message.dt;
    // The square root moves fast at first; at time 0.125 of 0.5, s is 0.5, half the way.
    const float s = std::sqrt(std::max(0.0f, time / duration));
    const CKEMVector2 pos(targetPosition.x * s + startPosition.x * (1 - s),
                          targetPosition.y * s + startPosition.y * (1 - s));
    const CKEMVector2 size(targetSize.x * s + startSize.x * (1 - s), targetSize.y * s + startSize.y * (1 - s));

    CKEMMatrix44 transform, scaling;
    // Scales about startPosition by size over startSize, then moves by pos minus startPosition.
    transform.Translation(CKEMVector3(-startPosition.x, -startPosition.y, 0));
    scaling.Scaling(CKEMVector3(size.x / startSize.x, size.y / startSize.y, 0));
    transform *= scaling;
    transform.Translate(CKEMVector3(startPosition.x, startPosition.y, 0));
    transform.Translate(CKEMVector3(pos.x - startPosition.x, pos.y - startPosition.y, 0));
    state.transform = transform;

    color = CKEMColorRGBA(1, 1, 1, 1 - s);
    // The state's alpha falls 1.2 times as fast as color's and reaches 0 at s of about 0.83, about
    // 0.35 s in.
    state.SetColor(CKEMColorRGBA(1, 1, 1, std::max(0.0f, 1 - 1.2f * s)));
}
