/*
 * Each Apply grows the speed by the acceleration, then the scale by the speed, draws the scale
 * held at "to", and multiplies the dialog's accumulated transform by a scale about the anchor.
 * StartAt resets scale and speed and turns the anchor's fractions into pixels. IsFinished needs
 * both axes past their end value on the side away from where they started.
 */
#include "engine/ui/CKEMUITransAnimScale.h"

#include "engine/ui/CKEMUIMessage.h"

#include <cstring>

namespace {

// One value for both axes, or one per axis, each with its default.
CKEMVector2 ReadPair(CKEMXMLLoader* loader, pug::xml_node node, const char* both, const char* nameX,
                     const char* nameY, float def)
{
    if (loader->HasAttribute(node, both)) {
        const float v = loader->GetAttributeFloat(node, both, def);
        return CKEMVector2(v, v);
    }
    return CKEMVector2(loader->GetAttributeFloat(node, nameX, def), loader->GetAttributeFloat(node, nameY, def));
}

// Any value other than "dialog" makes the axis screen relative, and so does an absent one, read as
// empty.
int32_t IsScreenRelative(const char* align) { return strcmp(align, "dialog") != 0; }

// Whether one axis has reached its end value, from either side.
bool AxisDone(float from, float to, float scale) { return from < to ? scale >= to : scale <= to; }

// Only the far side of "to" is held: from 1 to 2, a scale of 2.3 draws 2; from 1 to 0.5, a scale
// of 0.4 draws 0.5. When from equals to, the second branch applies.
float AxisDrawn(float from, float to, float scale)
{
    if (from < to)
        return scale > to ? to : scale;
    return scale < to ? to : scale;
}

} // namespace

void CKEMUITransAnimScale::StartAt(const CKEMVector2& position, const CKEMVector2& size, const CKEMVector2& screen)
{
    scale = from;
    speed = startSpeed;
    // When screen relative, the anchor is the fraction times the screen size; otherwise it is the
    // fraction of the dialog plus its position, so 0.5 of a 200-wide dialog at x 100 gives 200.
    anchor.x = screenRelativeX ? anchorPosition.x * screen.x : anchorPosition.x * size.x + position.x;
    anchor.y = screenRelativeY ? anchorPosition.y * screen.y : anchorPosition.y * size.y + position.y;
}

bool CKEMUITransAnimScale::IsFinished()
{
    return AxisDone(from.x, to.x, scale.x) && AxisDone(from.y, to.y, scale.y);
}

CKEMVector2 CKEMUITransAnimScale::GetDrawnScale() const
{
    return CKEMVector2(AxisDrawn(from.x, to.x, scale.x), AxisDrawn(from.y, to.y, scale.y));
}

void CKEMUITransAnimScale::Apply(const CKEMUIRedrawTransMsg& message, CKEMUIDialog*, CKEMUITransState& state)
{
    const float dt = message.dt;
    speed.x += acceleration.x * dt;
    speed.y += acceleration.y * dt;
    scale.x += speed.x * dt;
    scale.y += speed.y * dt;

    const CKEMVector2 drawn = GetDrawnScale();
    CKEMMatrix44 toAnchor, scaling, back;
    toAnchor.Translation(CKEMVector3(-anchor.x, -anchor.y, 0));
    scaling.Scaling(CKEMVector3(drawn.x, drawn.y, 1));
    back.Translation(CKEMVector3(anchor.x, anchor.y, 0));
    toAnchor *= scaling;
    toAnchor *= back;
    // Multiplying into the state's transform, rather than replacing it, keeps what the earlier
    // animations set.
    state.transform *= toAnchor;
}

void CKEMUITransAnimScale::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    to = ReadPair(loader, node, "to", "to_x", "to_y", 1);
    from = ReadPair(loader, node, "from", "from_x", "from_y", 1);
    startSpeed = ReadPair(loader, node, "speed", "speed_x", "speed_y", 0);
    acceleration = ReadPair(loader, node, "acc", "acc_x", "acc_y", 0);
    if (loader->HasAttribute(node, "align")) {
        screenRelativeX = screenRelativeY = IsScreenRelative(loader->GetAttributeString(node, "align", ""));
    } else {
        screenRelativeX = IsScreenRelative(loader->GetAttributeString(node, "align_x", ""));
        screenRelativeY = IsScreenRelative(loader->GetAttributeString(node, "align_y", ""));
    }
    anchorPosition.Set(loader->GetAttributeFloat(node, "align_pos_x", 0), loader->GetAttributeFloat(node, "align_pos_y", 0));
    scale = from;
    speed = startSpeed;
}
