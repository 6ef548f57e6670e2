/*
 * A column that fills from its bottom up to a set fraction, counting its percent label up with it.
 * SetValue sets the fraction and percent, Start resets the clock, and OnUpdate advances it. Draw
 * turns the elapsed time into a progress from 0 to 1 and draws four parts: the layer0 frame, then
 * the layer1 fill split into a body and a cap strip, then the cube texture resting on the cap,
 * then the label.
 */
#include "game/screens/FPercentColumn.h"

#include "devices/CKEMTexture.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"

#include <new>

CKEMUI_IMPLEMENT_CLASS(FPercentColumn, "FPercentColumn", CKEMUI_KIND_PLANE);

namespace {

// Each layer's rectangle is relative to the control's screen position. A texture is loaded only
// when a name is given and a resource manager exists.
void ReadLayer(CKEMXMLLoader* loader, pug::xml_node node, FPercentColumn::Layer& layer)
{
    const char* name = loader->GetAttributeString(node, "name", "");
    if (g_pResourceManager && *name)
        g_pResourceManager->LoadTexture(name, &layer.texture);
    layer.left = loader->GetAttributeFloat(node, "x", 0);
    layer.top = loader->GetAttributeFloat(node, "y", 0);
    // The attribute is spelled "heigth" in every layout.
    layer.right = layer.left + loader->GetAttributeFloat(node, "width", 0);
    layer.bottom = layer.top + loader->GetAttributeFloat(node, "heigth", 0);
}

} // namespace

void FPercentColumn::LoadFromXML(CKEMXMLLoader* loader, pug::xml_node node)
{
    CKEMUIPlane::LoadFromXML(loader, node);
    const char* fontName = loader->GetAttributeString(node, "font", "");
    const char* cubeName = loader->GetAttributeString(node, "cubetex", "");
    if (g_pResourceManager) {
        if (*fontName)
            g_pResourceManager->LoadFont(fontName, &font);
        if (*cubeName)
            g_pResourceManager->LoadTexture(cubeName, &cubeTexture);
    }
    pug::xml_node child;
    if (loader->GetChildNode(node, "layer0", child))
        ReadLayer(loader, child, layer0);
    if (loader->GetChildNode(node, "layer1", child)) {
        ReadLayer(loader, child, layer1);
        // div_y is read only from layer1: it is the height of the cap strip at the top of the fill
        // texture.
        capHeight = loader->GetAttributeFloat(child, "div_y", 0);
    }
}

int32_t FPercentColumn::OnUpdate(CKEMUIMessage* message)
{
    // Time advances after the children have been updated, whatever they return.
    const int32_t r = PassOn(message);
    time += static_cast<CKEMUIUpdate*>(message)->dt;
    return r;
}

void FPercentColumn::SetValue(float newFraction, int32_t newPercent)
{
    fraction = newFraction;
    percent = newPercent;
}

void FPercentColumn::Start(float newDuration)
{
    time = 0;
    // A zero or negative duration becomes a tenth of a second.
    duration = newDuration > 0 ? newDuration : 0.1f;
}

float FPercentColumn::Progress() const
{
    if (duration <= 0)
        return 1.0f;
    // For example, time 0.3 with duration 0.6 gives 0.5. From 0.6 on, progress stays at 1.
    const float p = time / duration;
    return p < 1.0f ? p : 1.0f;
}

float FPercentColumn::FillTop(float p) const
{
    const float capBottom = layer1.top + capHeight;
    // At progress 0 this returns layer1.bottom, an empty column. With top 0, capHeight 10, bottom
    // 110, fraction 0.5 and progress 1, it returns 10 + 0.5 × 100 = 60.
    return capBottom + (1.0f - fraction * p) * (layer1.bottom - capBottom);
}

int32_t FPercentColumn::Draw()
{
    if (!visible || !g_pRenderer || !g_pResourceManager)
        return 0;
    float sx = 0, sy = 0;
    GetScreenPosition(sx, sy);
    const float p = Progress();
    if (CKEMTexture* frame = g_pResourceManager->GetTexture(layer0.texture)) {
        const float src[4] = {0, 0, float(frame->imageWidth), float(frame->imageHeight)};
        const float dst[4] = {sx + layer0.left, sy + layer0.top, sx + layer0.right, sy + layer0.bottom};
        g_pRenderer->DrawImageColor(frame, src, dst, 0xFFFFFFFF, 0);
    }
    const float top = FillTop(p);
    if (CKEMTexture* body = g_pResourceManager->GetTexture(layer1.texture)) {
        const float w = float(body->imageWidth), h = float(body->imageHeight);
        // The body skips the top capHeight pixels of the texture and stretches down from the fill
        // top. The cap strip is drawn just above that top.
        const float bodySrc[4] = {0, capHeight, w, h};
        const float bodyDst[4] = {sx + layer1.left, sy + top, sx + layer1.right, sy + layer1.bottom};
        g_pRenderer->DrawImageColor(body, bodySrc, bodyDst, 0xFFFFFFFF, 0);
        const float capSrc[4] = {0, 0, w, capHeight};
        const float capDst[4] = {sx + layer1.left, sy + top - capHeight, sx + layer1.right, sy + top};
        g_pRenderer->DrawImageColor(body, capSrc, capDst, 0xFFFFFFFF, 0);
    }
    if (CKEMTexture* cube = g_pResourceManager->GetTexture(cubeTexture)) {
        // The cube's side is 85% of the control's width. It is centred across the control, and its
        // bottom sits 2 units above the cap.
        const float side = 0.85f * width;
        const float bottom = sy + top - capHeight - 2.0f;
        const float left = sx + (width - side) / 2.0f;
        const float src[4] = {0, 0, float(cube->imageWidth), float(cube->imageHeight)};
        const float dst[4] = {left, bottom - side, left + side, bottom};
        g_pRenderer->DrawImageColor(cube, src, dst, 0xFFFFFFFF, 0);
    }
    if (CKEMFont* f = g_pResourceManager->GetFont(font)) {
        f->SetAlignment(2);
        // The label is drawn 10 units below the column, at the control's middle. It counts with
        // progress: percent 80 at progress 0.5 shows "40%".
        f->DrawText(sx + width / 2.0f, sy + layer1.bottom + 10.0f, 0xFFFFFFFF, 0, 1.0f, "%d%%",
                    int32_t(float(percent) * p));
    }
    return 0;
}
