/*
 * StartAt turns the direction into an offset and a target. For an entry the slide starts off
 * screen and ends at zero offset, and for an exit it starts at zero and ends off screen. Each
 * Apply speeds up, moves the offset along the direction and stops it at the target. StartAt must
 * run first, since the target it sets is what ends the motion.
 */
#include "engine/ui/CKEMUITransAnimMove.h"

#include "engine/ui/CKEMUIMessage.h"

#include <cstring>

namespace {

float Dot(const CKEMVector2& a, const CKEMVector2& b) { return a.x * b.x + a.y * b.y; }

CKEMVector2 Minus(const CKEMVector2& a, const CKEMVector2& b) { return CKEMVector2(a.x - b.x, a.y - b.y); }

} // namespace

void CKEMUITransAnimMove::StartAt(const CKEMVector2& position, const CKEMVector2& size, const CKEMVector2& screen)
{
    // The slide runs along the direction; an entry is traced backwards to where it begins.
    const CKEMVector2 d = type == TYPE_IN ? CKEMVector2(-direction.x, -direction.y) : direction;

    // Where the top-left corner stands once the whole dialog has just left the screen.
    const float xLine = d.x >= 0 ? screen.x : -size.x;
    const float yLine = d.y >= 0 ? screen.y : -size.y;

    CKEMVector2 a, b;
    // A vertical ray at x = xLine and a horizontal ray at y = yLine, each starting a dialog's size
    // off screen; the nearer of the two hits is the edge the dialog clears first.
    const bool hasA = CKEM2DRayRayCollide(position, d, CKEMVector2(xLine, -size.y), CKEMVector2(0, 1), a) != 0;
    const bool hasB = CKEM2DRayRayCollide(position, d, CKEMVector2(-size.x, yLine), CKEMVector2(1, 0), b) != 0;

    // A zero direction meets neither line: the dialog stays in its place.
    CKEMVector2 end = position;
    if (hasA && hasB)
        end = Minus(a, position).LengthSqr() < Minus(b, position).LengthSqr() ? a : b;
    else if (hasA)
        end = a;
    else if (hasB)
        end = b;

    if (type == TYPE_IN) {
        offset = Minus(end, position);
        target = CKEMVector2::zero;
    } else {
        offset = CKEMVector2::zero;
        target = Minus(end, position);
    }
}

bool CKEMUITransAnimMove::IsFinished()
{
    // A speed of zero or below counts as finished at once; because the direction is a unit vector,
    // 0.1 means within a tenth of a pixel of the target.
    return speed <= 0 || Dot(direction, Minus(target, offset)) <= 0.1;
}

void CKEMUITransAnimMove::Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog*, CKEMUITransState& state)
{
    const float dt = message.dt;
    speed += acceleration * dt;
    offset.x += direction.x * speed * dt;
    offset.y += direction.y * speed * dt;
    // When a step overshoots, the remaining gap points against the direction and the offset snaps
    // back to the target: with direction (1,0), target 300, offset 290, speed 600 and dt 1/30, the
    // step reaches 310, the dot is -10 and the offset becomes 300.
    if (Dot(direction, Minus(target, offset)) < 0)
        offset = target;
    state.transform.Translation(CKEMVector3(offset.x, offset.y, 0));
}

void CKEMUITransAnimMove::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    type = strcmp(loader->GetAttributeString(node, "type", ""), "to") == 0 ? TYPE_IN : TYPE_OUT;
    direction.Set(loader->GetAttributeFloat(node, "dir_x", 0), loader->GetAttributeFloat(node, "dir_y", 0));
    direction.Normalize();
    speed = loader->GetAttributeFloat(node, "speed", 0);
    acceleration = loader->GetAttributeFloat(node, "acc", 0);
}
