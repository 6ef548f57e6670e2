// The node kinds of a background, one section each: what it reads from its
// element, how it moves in an update and what it does to its parent's drawing.
#include "game/FBackground.h"

#include "devices/CKEMRenderDevice.h"
#include "devices/CKEMTexture.h"
#include "engine/CKEMCompoundImage.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "game/FBackgroundHost.h"
#include "game/FRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Revealed layers come in, and fading layers go, at this much alpha a second.
constexpr float kFadeRate = 0.6f;

// Every layer question about the level's end goes through the current host, so an installed host
// decides when reveals and fades run.
bool LevelEnded()
{
    return FBackgroundHost::Get().IsLevelEnded();
}

// Shifts texture coordinates: the 2-D transform keeps its offset in the third row.
CKEMMatrix44 TexShift(float x, float y)
{
    CKEMMatrix44 m = CKEMMatrix44::one;
    m.m8 = x;
    m.m9 = y;
    return m;
}

CKEMMatrix44 Shift(float x, float y)
{
    CKEMMatrix44 m;
    // A 3-D translation for the vertex transform, as opposed to TexShift, which moves texture
    // coordinates.
    return m.Translation(CKEMVector3(x, y, 0.0f));
}

// A second copy one screen over, while the image straddles a side of the screen.
void DrawWrapped(const float dst[4], void (*draw)(const float shifted[4], const void* what), const void* what)
{
    // Without a device there is no screen width to wrap against, so no second copy is drawn.
    if (!g_pRenderDevice)
        return;
    const float w = float(g_pRenderDevice->GetWidth());
    float shift = 0.0f;
    // Example: on a 1024-wide screen, dst {-100, 0, 924, 768} crosses the left edge, so the copy
    // goes to {924, 0, 1948, 768}; a rectangle past 1024 on the right is copied 1024 to the left.
    // The left edge is checked first.
    if (dst[0] < 0.0f)
        shift = w;
    else if (dst[2] > w)
        shift = -w;
    // An image wholly on screen is drawn once.
    if (shift == 0.0f)
        return;
    const float shifted[4] = {dst[0] + shift, dst[1], dst[2] + shift, dst[3]};
    draw(shifted, what);
}

void ReadOrdered(CKEMXMLLoader& xml, pug::xml_node e, const char* low, const char* high, float* min, float* max)
{
    // Missing attributes count as 0, so start="5" alone gives the range 0..5, and the ends may be
    // written in either order.
    const float a = xml.GetAttributeFloat(e, low, 0.0f), b = xml.GetAttributeFloat(e, high, 0.0f);
    *min = std::min(a, b);
    *max = std::max(a, b);
}

} // namespace

// ---- Draw context ------------------------------------------------------------------------

void FBackground::FDrawContext::PushTransform(const CKEMMatrix44& m)
{
    // Each pushed matrix is the current top times m, so nested nodes compose; the stack must
    // already hold a base matrix before the first push.
    transforms.push_back(transforms.back() * m);
}

void FBackground::FDrawContext::PushColor(const CKEMColorRGBA& c)
{
    colors.push_back(c);
}

void FBackground::FDrawContext::PopTransform()
{
    // The bottom entry is never popped, so an extra pop leaves the base transform in place.
    if (transforms.size() > 1)
        transforms.pop_back();
}

void FBackground::FDrawContext::PopColor()
{
    // The base colour likewise stays at the bottom of the stack.
    if (colors.size() > 1)
        colors.pop_back();
}

// ---- Node base -----------------------------------------------------------------------------

FBackground::FNode::~FNode()
{
    // Children belong to their parent and are freed with it.
    for (FNode* child : children)
        delete child;
}

void FBackground::FNode::Update(float dt)
{
    for (FNode* child : children)
        child->Update(dt);
}

void FBackground::FNode::Draw(FDrawContext& context, int32_t dx, int32_t dy)
{
    // Every child's Apply pushes its transform or colour, this node draws under all of them, every
    // child resets, and only then do the children draw, so a modifier child shapes its parent's
    // drawing; each child must pop exactly what it pushed.
    for (FNode* child : children)
        child->Apply(context);
    DrawSelf(context, dx, dy);
    for (FNode* child : children)
        child->Reset(context);
    for (FNode* child : children)
        child->Draw(context, dx, dy);
}

// ---- Layer -----------------------------------------------------------------------------------

bool FBackground::FLayer::IsWaiting() const
{
    // A fade-in layer stays hidden until the level ends; other layers never wait.
    return fadeIn && !LevelEnded();
}

void FBackground::FLayer::Update(float dt)
{
    FNode::Update(dt);
    // Alpha moves only once the level has ended; until then the layer keeps the alpha it was
    // loaded with.
    if (!LevelEnded())
        return;
    // The value may pass a limit by one step before it is set to it.
    if (fadeIn)
        alpha = alpha < 1.0f ? alpha + kFadeRate * dt : 1.0f;
    if (fadeOut)
        alpha = alpha > 0.0f ? alpha - kFadeRate * dt : 0.0f;
}

// ---- Texture -----------------------------------------------------------------------------------

void FBackground::FTexture::DrawSelf(FDrawContext& context, int32_t dx, int32_t dy)
{
    const FLayer& layer = *parent;
    // Only this texture is skipped while waiting; FNode::Draw still runs the children.
    if (layer.IsWaiting() || !g_pResourceManager || !g_pRenderer)
        return;
    CKEMTexture* texture = g_pResourceManager->GetTexture(textureId);
    if (!texture)
        return;
    // The top of the stack, built by the Apply of children such as move and rotation, moves the
    // texture coordinates.
    g_pRenderer->SetTextureTransform(context.transforms.back());

    const float w = float(texture->imageWidth), h = float(texture->imageHeight);
    float src[4] = {0.0f, 0.0f, w, h};
    // dx and dy shift the layer's rectangle in screen pixels.
    const float left = layer.x + float(dx), top = layer.y + float(dy);
    float dst[4] = {left, top, left + layer.width, top + layer.height};

    const CKEMColorRGBA& tint = context.colors.back();
    // strength mixes the inherited tint with white: at 0 the tint's colour is ignored, at 1 it is
    // used fully; strength 0.5 with tint red 0.2 gives 1 - 0.5 + 0.1 = 0.6. Alpha is the tint's
    // own.
    CKEMColorRGBA colour(1.0f - strength + tint.r * strength, 1.0f - strength + tint.g * strength,
                         1.0f - strength + tint.b * strength, tint.a);
    if (layer.fadeOut && LevelEnded())
        colour.a *= std::max(layer.alpha, 0.0f);
    // Effects 1 to 4 cut source and destination by the same fraction, so the revealed part is not
    // stretched; any other effect fades alpha instead. Example: effect 1 with alpha 0.25 on a
    // 512-wide texture and an 800-wide layer shows source 0..128 in the leftmost 200 pixels. Once
    // alpha is past 1 the whole image draws.
    if (layer.fadeIn && layer.alpha <= 1.0f) {
        const float a = layer.alpha;
        switch (layer.effect) {
        case 1: // wipe from the left
            src[2] = w * a;
            dst[2] = left + layer.width * a;
            break;
        case 2: // from the right
            src[0] = (1.0f - a) * w;
            dst[0] += (1.0f - a) * layer.width;
            break;
        case 3: // from the top
            src[3] = h * a;
            dst[3] = top + layer.height * a;
            break;
        case 4: // from the bottom
            src[1] = (1.0f - a) * h;
            dst[1] += (1.0f - a) * layer.height;
            break;
        default:
            colour.a *= a;
            break;
        }
    }
    const uint32_t packed = colour.Clamp();

    // The texture, source and colour are bundled so a lambda without captures can serve as the
    // plain function pointer DrawWrapped calls with its shifted rectangle.
    struct Drawing {
        CKEMTexture* texture;
        const float* src;
        uint32_t colour;
    } drawing{texture, src, packed};
    const auto draw = [](const float d[4], const void* what) {
        const Drawing& dr = *static_cast<const Drawing*>(what);
        g_pRenderer->DrawImageColor(dr.texture, dr.src, d, dr.colour, 0);
    };
    draw(dst, &drawing);
    // The map's scroll offset turns the wrap off.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
        DrawWrapped(dst, draw, &drawing);
}

// ---- Compound image ------------------------------------------------------------------------------

void FBackground::FCompoundImage::DrawSelf(FDrawContext& context, int32_t dx, int32_t dy)
{
    (void)dx, (void)dy; // drawn where the layer is, whatever the offset
    CKEMCompoundImage* image = g_pResourceManager ? g_pResourceManager->GetCompoundImage(imageId) : nullptr;
    if (!image || !g_pRenderer)
        return;
    g_pRenderer->SetTextureTransform(context.transforms.back());
    const FLayer& layer = *parent;
    // The scroll offset is ignored and every edge is floored: x 10.7 with width 100.6 gives left
    // 10 and right 110.
    const float dst[4] = {std::floor(layer.x), std::floor(layer.y), std::floor(layer.width) + std::floor(layer.x),
                          std::floor(layer.height) + std::floor(layer.y)};
    struct Drawing {
        CKEMCompoundImage* image;
        uint32_t colour;
    } drawing{image, CKEMColorRGBA(context.colors.back()).Clamp()};
    const auto draw = [](const float d[4], const void* what) {
        const Drawing& dr = *static_cast<const Drawing*>(what);
        dr.image->Draw(d, dr.colour);
    };
    draw(dst, &drawing);
    // Unlike FTexture, the wrap copy is drawn whatever the offset.
    DrawWrapped(dst, draw, &drawing);
}

// ---- Layer scroll ("move_x") --------------------------------------------------------------------

void FBackground::FAnimMoveX::Update(float dt)
{
    FNode::Update(dt);
    FLayer& layer = *parent;
    // speed is in layer units per second, since it is scaled by dt.
    layer.x += speed * dt;
    if (!g_pRenderDevice)
        return;
    const float w = float(g_pRenderDevice->GetWidth());
    // A layer scrolled wholly off one side returns by one screen width on the other: with width
    // 1024, a 300-wide layer at x = -310 moves to 714, and one at x = 1030 moves to 6.
    if (layer.x + layer.width < 0.0f)
        layer.x += w;
    else if (layer.x >= w)
        layer.x -= w;
}

// ---- Oscillator ------------------------------------------------------------------------------------

void FBackground::FOscillator::Load(CKEMXMLLoader& xml, pug::xml_node e, float initial)
{
    // Two words map to SIMPLE; "loop" maps to LOOP, which Update handles the same way.
    static const std::pair<const char*, int32_t> kModes[] = {
        {"simple_rot", SIMPLE}, {"loop_rot", SIMPLE}, {"loop", LOOP}, {"ping_pong_rot", PING_PONG},
        {"ping_pong_random", PING_PONG_RANDOM}, {"ping_inter_pong_inter", PING_PONG_HOLDS},
    };
    // A word outside the table keeps the plain loop of "simple_rot".
    const char* word = xml.GetAttributeString(e, "anim_type", "simple_rot");
    mode = SIMPLE;
    for (const auto& [name, m] : kModes)
        if (strcmp(word, name) == 0)
            mode = m;
    // value is the position within the cycle and output what other nodes read; both start at the
    // initial attribute, so a looping angle of 90 carries on from 90 in its first update.
    value = output = initial;
    speed = xml.GetAttributeFloat(e, "speed", 0.0f);
    ReadOrdered(xml, e, "start", "end", &rangeMin, &rangeMax);
    time = 0.0f;
}

void FBackground::FOscillator::LoadIntervals(CKEMXMLLoader& xml, pug::xml_node e)
{
    ReadOrdered(xml, e, "interval_min", "interval_max", &intervalMin, &intervalMax);
    // nextMark and nextStart start equal, and PING_PONG_RANDOM keeps moving them together.
    nextMark = nextStart = xml.GetAttributeFloat(e, "next_interval", 0.0f);
    interval = xml.GetAttributeFloat(e, "interval", 0.0f);
    // interval and interval2 are the holds at the minimum and maximum for PING_PONG_HOLDS.
    interval2 = xml.GetAttributeFloat(e, "interval2", 0.0f);
}

void FBackground::FOscillator::Update(float dt)
{
    time += dt;
    // Never negative, since ReadOrdered puts the ends in order.
    const float range = rangeMax - rangeMin;
    // Up from the minimum to the maximum and down again over a phase of 2·range.
    const auto triangle = [range](float phase) { return phase <= range ? phase : 2.0f * range - phase; };
    switch (mode) {
    case LOOP:
    case SIMPLE:
        // An empty range stays at its minimum (fmod by 0 has no value).
        if (range > 0.0f) {
            // Example: range 0..360, speed 90, value 350 and dt 0.2 give fmod(368, 360) = 8, so
            // output is 8.
            value = std::fmod(value + dt * speed, range);
            output = rangeMin + value;
        } else
            output = rangeMin;
        break;
    case PING_PONG:
        if (range > 0.0f) {
            value = std::fmod(value + dt * speed, 2.0f * range);
            // Example: range 10..20, speed 5 and value 12 give triangle 2 * 10 - 12 = 8, so output
            // is 18 on the way down.
            output = rangeMin + triangle(value);
        } else
            output = rangeMin;
        break;
    case PING_PONG_RANDOM:
        // One pulse each time the running time passes the next start.
        if (nextStart >= time) {
            // While waiting, output keeps its last value.
            value = 0.0f;
            break;
        }
        value += dt * speed;
        if (value > 2.0f * range) {
            value = 0.0f;
            output = rangeMin;
            // FRand() / FRAND_MAX sets the pause between intervalMin and intervalMax; it counts
            // from the last mark, not from now, so when a pulse lasts longer than the pause the
            // next one starts at once.
            const float pause = intervalMin + (intervalMax - intervalMin) * float(FRand()) / float(FRAND_MAX);
            nextMark = nextStart = nextMark + pause;
        } else
            output = rangeMin + triangle(value);
        break;
    case PING_PONG_HOLDS: {
        if (range <= 0.0f || speed <= 0.0f) {
            output = rangeMin;
            break;
        }
        // Hold at the minimum, rise, hold at the maximum, fall.
        const float rise = range / speed;
        // Example with speed 1, range 0..2, interval 1 and interval2 1: rise is 2 and the cycle is
        // 6, so value 2 gives q = 1 and output 1, halfway up.
        value = std::fmod(value + dt * speed, 2.0f * rise + interval + interval2);
        const float p = value;
        const float q = p - interval, q2 = q - rise;
        if (p < interval)
            output = rangeMin;
        else if (q < rise)
            output = rangeMin + range * q / rise;
        else if (q2 < interval2)
            output = rangeMax;
        else
            output = rangeMax - range * (q2 - interval2) / rise;
        break;
    }
    default:
        break;
    }
}

// ---- Texture scroll ("move") ---------------------------------------------------------------------

FBackground::FTexAnimMove* FBackground::FTexAnimMove::Load(CKEMXMLLoader& xml, pug::xml_node e)
{
    // Returns a new node that the receiver owns.
    FTexAnimMove* node = new FTexAnimMove();
    node->offsetX = xml.GetAttributeFloat(e, "x", 0.0f);
    node->offsetY = xml.GetAttributeFloat(e, "y", 0.0f);
    node->speedX = xml.GetAttributeFloat(e, "speed_x", 0.0f);
    node->speedY = xml.GetAttributeFloat(e, "speed_y", 0.0f);
    return node;
}

void FBackground::FTexAnimMove::Update(float dt)
{
    FNode::Update(dt);
    // The offsets accumulate without wrapping, in texture-coordinate units per second.
    offsetX += speedX * dt;
    offsetY += speedY * dt;
}

void FBackground::FTexAnimMove::Apply(FDrawContext& context)
{
    // PushTransform composes this shift onto the current texture transform.
    context.PushTransform(TexShift(offsetX, offsetY));
}

void FBackground::FTexAnimMove::Reset(FDrawContext& context)
{
    context.PopTransform();
}

// ---- Texture turn ("rotation") -------------------------------------------------------------------

FBackground::FTexAnimRotate* FBackground::FTexAnimRotate::Load(CKEMXMLLoader& xml, pug::xml_node e)
{
    FTexAnimRotate* node = new FTexAnimRotate();
    // The "angle" attribute is only the oscillator's starting value; mode, speed and range come
    // from the same element.
    node->angle.Load(xml, e, xml.GetAttributeFloat(e, "angle", 0.0f));
    return node;
}

void FBackground::FTexAnimRotate::Update(float dt)
{
    FNode::Update(dt);
    angle.Update(dt);
}

void FBackground::FTexAnimRotate::Apply(FDrawContext& context)
{
    // About the centre of the texture's surface.
    CKEMMatrix44 turn;
    turn.RotationZ(angle.output);
    // Moves the centre (0.5, 0.5) to the origin, turns, and moves it back, so the texture spins
    // about its middle rather than a corner.
    context.PushTransform(TexShift(-0.5f, -0.5f) * turn * TexShift(0.5f, 0.5f));
}

void FBackground::FTexAnimRotate::Reset(FDrawContext& context)
{
    context.PopTransform();
}

// ---- Colour ("color") ------------------------------------------------------------------------------

FBackground::FColorAnim* FBackground::FColorAnim::Load(CKEMXMLLoader& xml, pug::xml_node e)
{
    FColorAnim* node = new FColorAnim();
    // "value" is the starting blend; LoadIntervals adds the pauses used by the random ping-pong
    // mode.
    node->blend.Load(xml, e, xml.GetAttributeFloat(e, "value", 0.0f));
    node->blend.LoadIntervals(xml, e);
    const auto colour = [&](const char* r, const char* g, const char* b, const char* a) {
        return CKEMColorRGBA(xml.GetAttributeFloat(e, r, 0.0f), xml.GetAttributeFloat(e, g, 0.0f),
                             xml.GetAttributeFloat(e, b, 0.0f), xml.GetAttributeFloat(e, a, 0.0f));
    };
    node->startColor = colour("start_r", "start_g", "start_b", "start_a");
    node->endColor = colour("end_r", "end_g", "end_b", "end_a");
    return node;
}

void FBackground::FColorAnim::Update(float dt)
{
    FNode::Update(dt);
    blend.Update(dt);
}

void FBackground::FColorAnim::Apply(FDrawContext& context)
{
    // Example: t 0.25 with start red 1 and end red 0 gives red 0.75.
    const float t = blend.output, s = 1.0f - t;
    // Not combined with the colour below: the texture takes this one.
    context.PushColor(CKEMColorRGBA(startColor.r * s + endColor.r * t, startColor.g * s + endColor.g * t,
                                    startColor.b * s + endColor.b * t, startColor.a * s + endColor.a * t));
}

void FBackground::FColorAnim::Reset(FDrawContext& context)
{
    context.PopColor();
}

// ---- Animation file ("external") -------------------------------------------------------------------

FBackground::FExternalAnim* FBackground::FExternalAnim::Load(CKEMXMLLoader& xml, pug::xml_node e,
                                                             FTexture* texture, FAnimationSet* set)
{
    FExternalAnim* node = new FExternalAnim(texture, set);
    char path[256];
    // The name is joined to a fixed folder; snprintf cuts off a path that would pass 256 bytes.
    snprintf(path, sizeof(path), "media\\animations\\%s", xml.GetAttributeString(e, "file", ""));
    node->definitionId = set->LoadDefinition(path);

    const FLayer& layer = *texture->parent;
    FAnimationState& s = node->state;
    // The state starts at the layer's position, at scale sx and sy (1 when absent), white, with
    // alpha from "a" on a 0..255 scale.
    s.x = layer.x;
    s.y = layer.y;
    s.sx = xml.GetAttributeFloat(e, "sx", 1.0f);
    s.sy = xml.GetAttributeFloat(e, "sy", 1.0f);
    s.angle = 0.0f;
    s.r = s.g = s.b = 255.0f;
    s.a = xml.GetAttributeFloat(e, "a", 255.0f);
    s.inUse = 0;
    // The pivot by "rotate_by": the centre, then the four corners; any other value the centre.
    const float w = layer.width, h = layer.height;
    const float pivots[5][2] = {{w / 2.0f, h / 2.0f}, {0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}};
    const int32_t by = xml.GetAttributeInt(e, "rotate_by", 0);
    // Out-of-range values fall back to the centre; rotate_by 4, for example, pivots on (w, h), the
    // bottom-right corner.
    const float* pivot = pivots[by >= 0 && by <= 4 ? by : 0];
    node->pivotX = pivot[0];
    node->pivotY = pivot[1];
    node->startIn = xml.GetAttributeFloat(e, "start_in", 0.0f);
    node->once = xml.GetAttributeBool(e, "once", 0) ? 1 : 0;
    return node;
}

void FBackground::FExternalAnim::Update(float dt)
{
    FNode::Update(dt);
    FLayer& layer = *parent->parent;
    // While the layer waits, any start delay is dropped, so once revealed the animation starts at
    // once.
    if (layer.IsWaiting()) {
        startIn = 0.0f;
        return;
    }
    if (!once) {
        if (state.inUse <= 0) {
            // The start_in delay is used only above 0.1 seconds and only for the first start after
            // loading; later restarts have none.
            const float delay = startIn > 0.1f ? startIn : 0.0f;
            animations->PlayOn(&state, definitionId, delay, 1.0f, 1.0f);
            if (delay > 0.0f)
                startIn = 0.0f;
        } else if (state.frame == lastFrame) {
            // Nothing advanced the state since the last update: start it again.
            animations->PlayOn(&state, definitionId, 0.0f, 1.0f, 1.0f);
        }
    }
    // The state's transform places the texture: it draws at the layer's origin.
    layer.x = layer.y = 0.0f;
    // Remembered so the next update can tell whether the animation has stalled.
    lastFrame = state.frame;
}

void FBackground::FExternalAnim::Apply(FDrawContext& context)
{
    CKEMMatrix44 m = CKEMMatrix44::one;
    // Near-zero angles skip both the turn and the pivot shifts.
    if (std::fabs(state.angle) >= 0.00001f) {
        CKEMMatrix44 turn;
        turn.RotationZ(state.angle);
        // Shift the pivot to the origin, turn, then shift back, so the texture turns about the
        // pivot in layer units.
        m = Shift(-pivotX, -pivotY) * turn * Shift(pivotX, pivotY);
    }
    CKEMMatrix44 scaling;
    // Scaling comes after the turn and translation after both; changing the order changes where
    // the texture lands.
    m = m * scaling.Scaling(CKEMVector3(state.sx, state.sy, 0.0f));
    m.Translate(CKEMVector3(state.x, state.y, 0.0f));
    if (g_pRenderer)
        g_pRenderer->SetTransform(m);

    CKEMColorRGBA colour;
    colour.Set(state.GetColor());
    // The state's colour replaces the tint for the texture drawn by this node's parent.
    context.PushColor(colour);
}

void FBackground::FExternalAnim::Reset(FDrawContext& context)
{
    context.PopColor();
    // Putting the transform back keeps later nodes and layers from inheriting this animation's
    // placement.
    if (g_pRenderer)
        g_pRenderer->SetTransform(CKEMMatrix44::one);
}
