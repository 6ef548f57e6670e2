#include "tests/game/screens/LayoutCheck.h"

#include "tests/game/screens/GameHarness.h"

#include "devices/CKEMRenderDevice.h"
#include "engine/CKEMFont.h"
#include "engine/CKEMRenderer.h"
#include "engine/CKEMResourceManager.h"
#include "engine/ui/CKEMUI.h"
#include "engine/ui/CKEMUIButton.h"
#include "engine/ui/CKEMUIDialog.h"
#include "engine/ui/CKEMUIEditBox.h"
#include "engine/ui/CKEMUIListBox.h"
#include "engine/ui/CKEMUIMessage.h"
#include "engine/ui/CKEMUIStatic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Coverage of a white-on-black draw, 0..255: a pixel of the text, and a pixel well inside a stroke
// (where a cover is looked for).
constexpr int kInk = 64;
constexpr int kCore = 178;
// A text or plate counts as covered when more than this share of its core is hidden.
constexpr double kCoveredShare = 0.03;
constexpr int kCoveredPixels = 4;

using Frame = std::vector<uint32_t>;

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // inclusive

    bool Empty() const { return x1 < x0 || y1 < y0; }
    Box Inflated(int d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Box Clipped() const
    {
        return {std::max(x0, 0), std::max(y0, 0), std::min(x1, kWidth - 1), std::min(y1, kHeight - 1)};
    }
    bool Intersects(const Box& o) const
    {
        return !Empty() && !o.Empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    void Add(int x, int y)
    {
        if (Empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
            return;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
};

// The pixels a rectangle of the interface covers: [left, right) x [top, bottom).
Box FromRect(const CKEMRect& r)
{
    return {int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)) - 1,
            int(std::ceil(r.bottom)) - 1};
}

std::string Describe(const Box& b)
{
    char text[64];
    snprintf(text, sizeof text, "%d,%d-%d,%d", b.x0, b.y0, b.x1 + 1, b.y1 + 1);
    return text;
}

// What one control draws of itself, per pixel 0..255, with the box of its ink.
struct Coverage {
    std::vector<uint8_t> value;
    Box ink;

    int At(int x, int y) const { return value.empty() ? 0 : value[size_t(y) * kWidth + size_t(x)]; }
};

int MaxChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

Coverage Difference(const Frame& a, const Frame& b)
{
    Coverage c;
    if (a.size() != size_t(kWidth) * kHeight || b.size() != a.size())
        return c;
    c.value.resize(a.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            c.value[i] = uint8_t(MaxChannelDifference(a[i], b[i]));
            if (c.value[i] >= kInk)
                c.ink.Add(x, y);
        }
    return c;
}

// Relative luminance of an sRGB pixel.
double Luminance(uint32_t p)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return 0.2126 * linear[(p >> 16) & 0xFF] + 0.7152 * linear[(p >> 8) & 0xFF] + 0.0722 * linear[p & 0xFF];
}

double ContrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The text's lines: runs of rows with ink, each as wide as its ink.
std::vector<Box> Lines(const Coverage& c)
{
    std::vector<Box> lines;
    if (c.ink.Empty())
        return lines;
    Box line;
    for (int y = c.ink.y0; y <= c.ink.y1 + 1; ++y) {
        Box row;
        if (y <= c.ink.y1)
            for (int x = c.ink.x0; x <= c.ink.x1; ++x)
                if (c.At(x, y) >= kInk)
                    row.Add(x, y);
        if (row.Empty()) {
            if (!line.Empty())
                lines.push_back(line);
            line = Box{};
            continue;
        }
        line.Add(row.x0, y);
        line.Add(row.x1, y);
    }
    return lines;
}

// ---- Looks --------------------------------------------------------------------

void ForEachElement(CKEMUIControl* control, bool deep, const std::function<void(CKEMUIElement&)>& f)
{
    for (int32_t i = 0; i < control->GetElementCount(); ++i)
        if (CKEMUIElement* element = control->GetElement(i))
            f(*element);
    if (deep)
        for (int32_t i = 0; i < control->GetChildCount(); ++i)
            ForEachElement(control->GetChild(i), true, f);
}

// Keeps the looks and enabled flags of the controls it is given and puts them back when it ends.
class Looks {
public:
    Looks() = default;
    Looks(const Looks&) = delete;
    Looks& operator=(const Looks&) = delete;
    ~Looks() { Restore(); }

    void Keep(CKEMUIControl* control)
    {
        ForEachElement(control, true, [this](CKEMUIElement& e) { elements.emplace_back(&e, e); });
        enabled.emplace_back(control, control->IsEnabled());
    }
    void Restore()
    {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            *it->first = it->second;
        for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
            it->first->SetEnabled(it->second);
        elements.clear();
        enabled.clear();
    }

private:
    std::vector<std::pair<CKEMUIElement*, CKEMUIElement>> elements;
    std::vector<std::pair<CKEMUIControl*, int32_t>> enabled;
};

enum class Part { TEXT, TEXTURE };
constexpr int kKeepAlpha = -1;

// Every state's colour and the current one become rgb, with the given alpha or each its own.
void Paint(CKEMUIControl* control, bool deep, Part part, uint32_t rgb, int alpha)
{
    ForEachElement(control, deep, [&](CKEMUIElement& e) {
        CKEMUIColorBlend& blend = part == Part::TEXT ? e.textColor : e.texColor;
        auto set = [&](uint32_t& colour) {
            const uint32_t a = alpha == kKeepAlpha ? (colour & 0xFF000000u) : uint32_t(alpha) << 24;
            colour = a | (rgb & 0xFFFFFFu);
        };
        for (uint32_t& colour : blend.colors)
            set(colour);
        set(blend.current);
    });
}

// ---- Frames -------------------------------------------------------------------

// The control (with what lies inside it) drawn alone on black, dt seconds after its last draw.
Frame DrawAlone(CKEMUIControl* control, float dt = 0.0f, bool read = true)
{
    if (!g_pRenderDevice || g_pRenderDevice->BeginFrame() < 0)
        return {};
    g_pRenderDevice->SetClearColor(0xFF000000);
    g_pRenderDevice->ClearTarget();
    CKEMUI::SetDrawStates();
    CKEMUIRedrawMsg redraw(dt);
    control->HandleMessage(&redraw);
    g_pRenderDevice->EndFrame();
    if (!read)
        return {};
    harness::FramePicture picture;
    picture.Read();
    return picture.Pixels();
}

// The whole screen, one more frame on the stopped clock.
Frame DrawScreen(GameHarness& game)
{
    game.Step(0.0f);
    return game.Picture().Pixels();
}

// ---- The dialog's controls ----------------------------------------------------

struct Item {
    CKEMUIControl* control = nullptr;
    std::string name;
    bool text = false;   // draws text in its element colours
    bool button = false; // a push button of any kind
    bool input = false;  // a control a player works: a button, an edit box or a list
    bool decor = false;  // a picture or panel
    bool large = false;  // text of 18 px or more
    Box rect;            // where its text belongs; its screen rectangle for others
    Coverage ink;        // texts: the text alone
    Coverage plate;      // buttons: the plate alone; decorations: the picture alone
    std::vector<Box> lines;
};

bool IsRelated(CKEMUIControl* a, CKEMUIControl* b)
{
    for (CKEMUIControl* p = a; p; p = p->GetParent())
        if (p == b)
            return true;
    for (CKEMUIControl* p = b; p; p = p->GetParent())
        if (p == a)
            return true;
    return false;
}

std::string NameOf(CKEMUIControl* control)
{
    if (control->GetName()[0])
        return control->GetName();
    const CKEMUIClassInfo* info = control->GetRuntimeClass();
    return std::string("(") + (info ? info->name : "control") + ")";
}

bool ShowsText(CKEMUIControl* control)
{
    if (auto* label = dynamic_cast<CKEMUIStatic*>(control))
        if (!label->GetText()[0])
            return false;
    if (auto* list = dynamic_cast<CKEMUIListBox*>(control))
        if (list->GetItemCount() == 0)
            return false;
    if (!dynamic_cast<CKEMUIStatic*>(control) && !dynamic_cast<CKEMUIListBox*>(control) &&
        !dynamic_cast<CKEMUIEditBox*>(control))
        return false;
    // A text faded out entirely is not seen.
    bool seen = false;
    ForEachElement(control, false, [&](CKEMUIElement& e) { seen = seen || (e.textColor.current >> 24) >= 16; });
    return seen;
}

// Where a control's text belongs. A label that does not wrap is drawn from its position by its
// alignment: its rectangle reaches right of it, around it or left of it.
Box TextRect(CKEMUIControl* control)
{
    float sx = 0, sy = 0;
    control->GetScreenPosition(sx, sy);
    CKEMRect r = control->GetDrawRect();
    r.Offset(sx, sy);
    auto* label = dynamic_cast<CKEMUIStatic*>(control);
    if (label && !dynamic_cast<CKEMUIButton*>(control) && !label->GetWrap()) {
        const float w = control->GetWidth();
        if (label->GetAlignment() == CKEMUI_ALIGN_CENTER) {
            r.left = sx - w / 2;
            r.right = sx + w / 2;
        } else if (label->GetAlignment() == CKEMUI_ALIGN_RIGHT) {
            r.left = sx - w;
            r.right = sx;
        }
    }
    return FromRect(r);
}

// The font a control draws its text with: its first element's that has one.
CKEMFont* FontOf(CKEMUIControl* control)
{
    int32_t fontId = -1;
    ForEachElement(control, false, [&](CKEMUIElement& e) {
        if (fontId < 0)
            fontId = e.font;
    });
    return g_pResourceManager && fontId >= 0 ? g_pResourceManager->GetFont(fontId) : nullptr;
}

bool IsLargeText(CKEMUIControl* control)
{
    float scale = 1.0f;
    auto* label = dynamic_cast<CKEMUIStatic*>(control);
    if (label && !dynamic_cast<CKEMUIButton*>(control))
        scale = label->GetTextScale();
    CKEMFont* font = FontOf(control);
    // A font's line is about 1.2 times its size.
    return font && float(font->GetHeight()) * scale / 1.2f >= 18.0f;
}

void Collect(CKEMUIControl* parent, std::vector<Item>& items)
{
    for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
        CKEMUIControl* control = parent->GetChild(i);
        if (!control->IsVisible())
            continue;
        // A control wholly off the screen (a map's cube on another page) shows nothing.
        CKEMRect where;
        control->GetScreenRect(where);
        const bool offScreen = where.right <= 0 || where.bottom <= 0 || where.left >= kWidth || where.top >= kHeight;
        if (offScreen && control->GetChildCount() == 0)
            continue;
        Item item;
        item.control = control;
        item.name = NameOf(control);
        item.button = dynamic_cast<CKEMUIButton*>(control) != nullptr;
        item.input = item.button || dynamic_cast<CKEMUIListBox*>(control) || dynamic_cast<CKEMUIEditBox*>(control);
        item.text = ShowsText(control);
        const bool ownsInside = item.button || dynamic_cast<CKEMUIStatic*>(control) ||
                                dynamic_cast<CKEMUIListBox*>(control) || dynamic_cast<CKEMUIEditBox*>(control);
        item.decor = !ownsInside;
        if (item.text) {
            item.rect = TextRect(control);
            item.large = IsLargeText(control);
        } else {
            CKEMRect r;
            control->GetScreenRect(r);
            item.rect = FromRect(r);
        }
        if (item.text || item.button || item.decor)
            items.push_back(std::move(item));
        // What lies inside a button or a text control is part of it.
        if (!ownsInside)
            Collect(control, items);
    }
}

// The control's text alone: white against black.
Coverage InkAlone(CKEMUIControl* control)
{
    Looks looks;
    looks.Keep(control);
    Paint(control, true, Part::TEXTURE, 0, 0);
    Paint(control, true, Part::TEXT, 0xFFFFFF, 255);
    const Frame white = DrawAlone(control);
    Paint(control, true, Part::TEXT, 0x000000, 255);
    const Frame black = DrawAlone(control);
    return Difference(white, black);
}

// The control's own picture alone: a button with what lies inside it, a decoration without
// (a panel's controls are measured as themselves). Texts are left out.
Coverage PictureAlone(CKEMUIControl* control, bool withInside)
{
    Looks looks;
    looks.Keep(control);
    Paint(control, true, Part::TEXT, 0, 0);
    if (!withInside)
        for (int32_t i = 0; i < control->GetChildCount(); ++i)
            Paint(control->GetChild(i), true, Part::TEXTURE, 0, 0);
    Paint(control, withInside, Part::TEXTURE, 0xFFFFFF, kKeepAlpha);
    const Frame white = DrawAlone(control);
    Paint(control, withInside, Part::TEXTURE, 0x000000, kKeepAlpha);
    const Frame black = DrawAlone(control);
    return Difference(white, black);
}

// The screen with every text of the dialog in one colour (alpha 0: without its texts).
Frame ScreenWithTexts(GameHarness& game, const std::vector<Item>& items, uint32_t rgb, int alpha = 255)
{
    Looks looks;
    for (const Item& item : items)
        if (item.text) {
            looks.Keep(item.control);
            Paint(item.control, false, Part::TEXT, rgb, alpha);
        }
    return DrawScreen(game);
}

// The screen with every button's plate in one colour (each its own alpha) and no texts.
Frame ScreenWithPlates(GameHarness& game, const std::vector<Item>& items, uint32_t rgb)
{
    Looks looks;
    for (const Item& item : items)
        if (item.text || item.button) {
            looks.Keep(item.control);
            Paint(item.control, false, Part::TEXT, 0, 0);
            if (item.button)
                Paint(item.control, true, Part::TEXTURE, rgb, kKeepAlpha);
        }
    return DrawScreen(game);
}

// The screen with every button disabled, each drawn on its own once a second later so that its
// colours are where being disabled takes them; the second frame without the dialog's texts.
std::pair<Frame, Frame> ScreenDisabled(GameHarness& game, const std::vector<Item>& items)
{
    Looks looks;
    for (const Item& item : items)
        if (item.button) {
            looks.Keep(item.control);
            item.control->SetEnabled(0);
            DrawAlone(item.control, 1.0f, false);
        }
    Frame with = DrawScreen(game);
    return {with, ScreenWithTexts(game, items, 0, 0)};
}

// Core pixels of the coverage where the two screens differ by less than half of what the
// control showed alone: something drawn later hides them.
struct Hidden {
    int core = 0;
    int hidden = 0;
    Box where;

    bool Fault() const { return hidden >= kCoveredPixels && hidden > kCoveredShare * core; }
};

Hidden CountHidden(const Coverage& alone, const Frame& a, const Frame& b, int coreLevel)
{
    Hidden h;
    if (alone.ink.Empty() || a.size() != b.size() || a.empty())
        return h;
    const Box box = alone.ink.Clipped();
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const int c = alone.At(x, y);
            if (c < coreLevel)
                continue;
            ++h.core;
            const size_t i = size_t(y) * kWidth + size_t(x);
            if (2 * MaxChannelDifference(a[i], b[i]) < c) {
                ++h.hidden;
                h.where.Add(x, y);
            }
        }
    return h;
}

// Contrast of one line of text in a frame against the same frame without the text. At each pixel
// of the line's strokes the text's own colour is taken back out of the smoothing (the pixel is
// coverage x colour + (1 - coverage) x what lies behind), so a thin or small text is judged by its
// colour, as a player reads it, not by its soft edges; the value nine in ten of the pixels reach.
// Pixels another layer hides (the white and black screens do not tell the text's colours apart
// there) are left to the covered check.
double LineContrast(const Coverage& ink, const Box& line, const Frame& frame, const Frame& behind,
                    const Frame& white, const Frame& black)
{
    std::vector<double> ratios;
    const Box area = line.Clipped();
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) {
            const int c = ink.At(x, y);
            if (c < 128)
                continue;
            const size_t i = size_t(y) * kWidth + size_t(x);
            if (2 * MaxChannelDifference(white[i], black[i]) < c)
                continue;
            const double share = c / 255.0;
            uint32_t text = 0;
            for (int shift : {16, 8, 0}) {
                const double drawn = (frame[i] >> shift) & 0xFF, back = (behind[i] >> shift) & 0xFF;
                const double own = std::clamp((drawn - (1.0 - share) * back) / share, 0.0, 255.0);
                text |= uint32_t(std::lround(own)) << shift;
            }
            ratios.push_back(ContrastRatio(Luminance(text), Luminance(behind[i])));
        }
    // A line of a dot or two is all smoothing: too little ink to read a colour from.
    if (ratios.size() < 12)
        return 21.0;
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 10), ratios.end());
    return ratios[ratios.size() / 10];
}

// Which controls hide the pixels: each candidate near them hidden in turn, the pair of screens
// drawn again; the ones that give most of the pixels back.
std::string WhoHides(CKEMUIDialog* dialog, const Item& target,
                     const Hidden& before, const std::function<std::pair<Frame, Frame>()>& pair,
                     const Coverage& alone, int coreLevel)
{
    std::string names;
    std::function<void(CKEMUIControl*)> visit = [&](CKEMUIControl* parent) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            CKEMUIControl* c = parent->GetChild(i);
            if (!c->IsVisible())
                continue;
            CKEMRect r;
            c->GetScreenRect(r);
            if (!IsRelated(c, target.control) && FromRect(r).Intersects(before.where)) {
                c->SetVisible(0);
                const auto [a, b] = pair();
                c->SetVisible(1);
                if (CountHidden(alone, a, b, coreLevel).hidden * 2 < before.hidden)
                    names += (names.empty() ? "'" : ", '") + NameOf(c) + "'";
            }
            visit(c);
        }
    };
    visit(dialog);
    return names.empty() ? "something the screen draws itself" : names;
}

// How far past a line of the screen's own text its plate may reach: a patch of its colour that goes
// further is the open backdrop, not a plate drawn for the line.
constexpr int kPlateReach = 40;

// The plate a line of the screen's own text stands on: the patch of one colour around its strokes in
// the backdrop (the screen without the controls' texts), where it ends close around the line; empty
// when the line stands on the open backdrop.
Box PlateBehind(const Box& line, const Coverage& own, const Frame& backdrop)
{
    const Box bound = line.Inflated(kPlateReach).Clipped();
    const Box area = line.Clipped();
    if (backdrop.size() != size_t(kWidth) * kHeight || area.Empty())
        return {};
    auto at = [&](int x, int y) { return backdrop[size_t(y) * kWidth + size_t(x)]; };
    // Its colour: the middle one (by luminance) around the strokes.
    std::vector<std::pair<double, uint32_t>> around;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (own.At(x, y) < 8)
                around.emplace_back(Luminance(at(x, y)), at(x, y));
    if (around.empty())
        return {};
    std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
    const uint32_t colour = around[around.size() / 2].second;
    constexpr int kSame = 6;
    // Grown from the line over pixels of that colour and the text's own strokes.
    std::vector<uint8_t> seen(size_t(kWidth) * kHeight, 0);
    std::vector<std::pair<int, int>> todo;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x) {
            seen[size_t(y) * kWidth + size_t(x)] = 1;
            todo.emplace_back(x, y);
        }
    Box plate;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        const bool same = MaxChannelDifference(at(x, y), colour) <= kSame;
        if (!same && own.At(x, y) < 8)
            continue;
        if (same)
            plate.Add(x, y);
        if (x == bound.x0 || x == bound.x1 || y == bound.y0 || y == bound.y1)
            return {};
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const size_t i = size_t(y + dy) * kWidth + size_t(x + dx);
            if (!seen[i]) {
                seen[i] = 1;
                todo.emplace_back(x + dx, y + dy);
            }
        }
    }
    return plate;
}

} // namespace

const char* LayoutFaultName(LayoutFault::Kind kind)
{
    switch (kind) {
    case LayoutFault::OUTSIDE_RECT:
        return "outside its rectangle";
    case LayoutFault::OUTSIDE_PANEL:
        return "outside its panel";
    case LayoutFault::OVERLAP:
        return "overlap";
    case LayoutFault::COVERED:
        return "covered";
    case LayoutFault::CROSSING:
        return "crossed";
    case LayoutFault::CONTRAST:
        return "contrast";
    default:
        return "?";
    }
}

std::vector<LayoutFault> LayoutCheck::Measure(GameHarness& game, const CKEMRect* panelRect)
{
    std::vector<LayoutFault> faults;
    CKEMUIDialog* dialog = game.Top();
    if (!dialog || !g_pRenderDevice)
        return faults;
    auto fault = [&](LayoutFault::Kind kind, const Item& item, const std::string& what) {
        faults.push_back({kind, item.name, what});
    };

    std::vector<Item> items;
    Collect(dialog, items);
    for (Item& item : items) {
        if (item.text) {
            item.ink = InkAlone(item.control);
            item.lines = Lines(item.ink);
            item.text = !item.ink.ink.Empty();
        }
        if (item.button || item.decor)
            item.plate = PictureAlone(item.control, item.button);
    }

    // The panel: the dialog's rectangle on the screen, less a margin.
    CKEMRect dialogRect;
    dialog->GetScreenRect(dialogRect);
    if (panelRect)
        dialogRect = *panelRect;
    Box panel = FromRect(dialogRect).Clipped();
    if (panel.Empty())
        panel = Box{0, 0, kWidth - 1, kHeight - 1};
    panel = panel.Inflated(-kPanelMargin);

    const Frame real = DrawScreen(game);
    const auto textPair = [&] {
        Frame a = ScreenWithTexts(game, items, 0xFFFFFF);
        return std::make_pair(a, ScreenWithTexts(game, items, 0x000000));
    };
    const auto platePair = [&] {
        Frame a = ScreenWithPlates(game, items, 0xFFFFFF);
        return std::make_pair(a, ScreenWithPlates(game, items, 0x000000));
    };
    const auto [textsWhite, textsBlack] = textPair();
    const auto [platesWhite, platesBlack] = platePair();
    const Frame behind = ScreenWithTexts(game, items, 0, 0);
    const auto [disabled, disabledBehind] = ScreenDisabled(game, items);
    DrawScreen(game);

    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!item.text)
            continue;
        const Box ink = item.ink.ink;

        // Inside its own rectangle (a pixel of smoothing aside).
        const Box rect = item.rect.Inflated(1);
        if (!ink.Inside(rect)) {
            char what[160];
            snprintf(what, sizeof what, "text at %s runs out of its rectangle %s", Describe(ink).c_str(),
                     Describe(item.rect).c_str());
            fault(LayoutFault::OUTSIDE_RECT, item, what);
        }
        // Inside the dialog's panel, clear of the screen's edges.
        if (!ink.Inside(panel)) {
            char what[160];
            snprintf(what, sizeof what, "text at %s runs out of the panel %s", Describe(ink).c_str(),
                     Describe(panel.Inflated(kPanelMargin)).c_str());
            fault(LayoutFault::OUTSIDE_PANEL, item, what);
        }
        // On another text or another button.
        for (size_t j = i + 1; j < items.size(); ++j) {
            const Item& other = items[j];
            if (!other.text || IsRelated(item.control, other.control))
                continue;
            bool meets = false;
            for (const Box& a : item.lines)
                for (const Box& b : other.lines)
                    meets = meets || a.Intersects(b);
            if (meets)
                fault(LayoutFault::OVERLAP, item, "text overlaps the text of '" + other.name + "'");
        }
        // On another control a player works, or running into its edge: its whole rectangle and a
        // little room around it, whatever the control draws there.
        for (const Item& other : items) {
            if (!other.input || &other == &item || IsRelated(item.control, other.control))
                continue;
            CKEMRect r;
            other.control->GetScreenRect(r);
            const Box area = FromRect(r);
            bool on = false, into = false;
            for (const Box& a : item.lines) {
                on = on || a.Intersects(area.Inflated(-1));
                into = into || a.Intersects(area.Inflated(kControlClearance));
            }
            const char* kind = other.button ? "button" : "control";
            if (on)
                fault(LayoutFault::OVERLAP, item, std::string("text lies on the ") + kind + " '" + other.name + "'");
            else if (into)
                fault(LayoutFault::OVERLAP, item,
                      std::string("text runs into the ") + kind + " '" + other.name + "' at " + Describe(area));
        }
        // Hidden under a layer drawn after it.
        const Hidden hidden = CountHidden(item.ink, textsWhite, textsBlack, kCore);
        if (hidden.Fault()) {
            char what[200];
            snprintf(what, sizeof what, "%d%% of its text (at %s) is drawn over by ", 100 * hidden.hidden / hidden.core,
                     Describe(hidden.where).c_str());
            fault(LayoutFault::COVERED, item,
                  what + WhoHides(dialog, item, hidden, textPair, item.ink, kCore));
        }
        // Readable against what lies behind it, also on a disabled button.
        const double needed = item.large ? kLargeContrast : kBodyContrast;
        for (const Frame* frame : {&real, &disabled}) {
            if (frame == &disabled && !item.button)
                continue;
            double worst = 21.0;
            for (const Box& line : item.lines)
                worst = std::min(worst, LineContrast(item.ink, line, *frame,
                                                     frame == &disabled ? disabledBehind : behind, textsWhite,
                                                     textsBlack));
            if (worst < needed) {
                char what[160];
                snprintf(what, sizeof what, "%stext contrast %.1f : 1, needs %.1f : 1",
                         frame == &disabled ? "disabled " : "", worst, needed);
                fault(LayoutFault::CONTRAST, item, what);
            }
        }
    }

    for (const Item& item : items) {
        if (!item.button || item.plate.ink.Empty())
            continue;
        int strongest = 0;
        const Box box = item.plate.ink.Clipped();
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                strongest = std::max(strongest, item.plate.At(x, y));
        const int core = std::max(kInk, strongest / 2);
        const Hidden hidden = CountHidden(item.plate, platesWhite, platesBlack, core);
        if (hidden.Fault()) {
            char what[200];
            snprintf(what, sizeof what, "%d%% of the button (at %s) is drawn over by ",
                     100 * hidden.hidden / hidden.core, Describe(hidden.where).c_str());
            fault(LayoutFault::COVERED, item,
                  what + WhoHides(dialog, item, hidden, platePair, item.plate, core));
        }
    }

    // Decorations: a picture that reaches into a text's line or a button's rectangle without
    // lying wholly under it (a plate behind a text) or wholly inside it (an icon on a button).
    for (const Item& decor : items) {
        if (!decor.decor || decor.plate.ink.Empty())
            continue;
        auto share = [&](const Box& area, int& in, int& out) {
            in = out = 0;
            const Box b = area.Clipped();
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x)
                    (decor.plate.At(x, y) >= 38 ? in : out) += 1;
        };
        for (const Item& other : items) {
            if (&other == &decor || IsRelated(decor.control, other.control))
                continue;
            std::vector<Box> areas;
            if (other.text)
                for (const Box& line : other.lines)
                    areas.push_back(line.Inflated(1));
            if (other.button && !decor.plate.ink.Inside(other.rect))
                areas.push_back(other.rect.Inflated(-2));
            for (const Box& area : areas) {
                if (!area.Intersects(decor.plate.ink))
                    continue;
                int in = 0, out = 0;
                share(area, in, out);
                const int total = in + out;
                if (in >= 6 && out >= 6 && in > total * 3 / 100 && out > total * 3 / 100) {
                    fault(LayoutFault::CROSSING, other,
                          "the edge of '" + decor.name + "' runs through its " + (other.text ? "text" : "button") +
                              " at " + Describe(area));
                    break;
                }
            }
        }
    }
    return faults;
}

std::vector<LayoutFault> LayoutCheck::MeasureOwnText(GameHarness& game)
{
    std::vector<LayoutFault> faults;
    CKEMUIDialog* dialog = game.Top();
    if (!dialog || !g_pRenderDevice)
        return faults;
    std::vector<Item> items;
    Collect(dialog, items);
    const Frame real = DrawScreen(game);

    // The dialog alone without its picture and its controls: whatever is left it draws itself.
    Frame own;
    {
        Looks looks;
        looks.Keep(dialog);
        std::vector<CKEMUIControl*> hidden;
        for (int32_t i = 0; i < dialog->GetChildCount(); ++i)
            if (dialog->GetChild(i)->IsVisible()) {
                hidden.push_back(dialog->GetChild(i));
                dialog->GetChild(i)->SetVisible(0);
            }
        // A dialog draws its picture in its own corner colours: the picture goes for this frame.
        Paint(dialog, false, Part::TEXTURE, 0, 0);
        ForEachElement(dialog, false, [](CKEMUIElement& e) { e.texture = -1; });
        own = DrawAlone(dialog);
        for (CKEMUIControl* c : hidden)
            c->SetVisible(1);
    }
    DrawScreen(game);
    if (own.size() != real.size() || own.empty())
        return faults;
    Coverage ink;
    ink.value.resize(own.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            ink.value[i] = uint8_t(MaxChannelDifference(own[i], 0));
            if (ink.value[i] >= kInk)
                ink.ink.Add(x, y);
        }

    // The texts of the dialog's controls, to keep apart from.
    for (Item& item : items)
        if (item.text) {
            item.ink = InkAlone(item.control);
            item.lines = Lines(item.ink);
        }
    const Frame backdrop = ScreenWithTexts(game, items, 0, 0);
    DrawScreen(game);

    for (const Box& line : Lines(ink)) {
        const std::string name = "(drawn by the screen at " + Describe(line) + ")";
        // The text's colour: its strongest pixel drawn on black. What lies behind it: the real
        // frame around its strokes where the dialog draws nothing of its own, read in slices
        // across the line, so that a line reaching off a plate onto something lighter is seen.
        uint32_t colour = 0;
        int strongest = 0;
        const Box area = line.Clipped();
        for (int y = area.y0; y <= area.y1; ++y)
            for (int x = area.x0; x <= area.x1; ++x)
                if (ink.At(x, y) > strongest) {
                    strongest = ink.At(x, y);
                    colour = own[size_t(y) * kWidth + size_t(x)];
                }
        double worst = 21.0;
        constexpr int kSlice = 12;
        for (int x0 = area.x0; x0 <= area.x1 && strongest >= kCore; x0 += kSlice) {
            std::vector<double> around;
            const Box slice = Box{x0, area.y0 - 3, std::min(x0 + kSlice - 1, area.x1), area.y1 + 3}.Clipped();
            for (int y = slice.y0; y <= slice.y1; ++y)
                for (int x = slice.x0; x <= slice.x1; ++x)
                    if (ink.At(x, y) < 8)
                        around.push_back(Luminance(real[size_t(y) * kWidth + size_t(x)]));
            if (around.size() < 8)
                continue;
            std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
            worst = std::min(worst, ContrastRatio(Luminance(colour), around[around.size() / 2]));
        }
        if (worst < kBodyContrast) {
            char what[160];
            snprintf(what, sizeof what, "text contrast %.2f : 1, needs %.1f : 1", worst, kBodyContrast);
            faults.push_back({LayoutFault::CONTRAST, name, what});
        }
        for (const Item& other : items) {
            CKEMRect r;
            other.control->GetScreenRect(r);
            if (other.input && line.Intersects(FromRect(r).Inflated(kControlClearance))) {
                faults.push_back({LayoutFault::OVERLAP, name, "text runs into the control '" + other.name + "'"});
                continue;
            }
            bool meets = false;
            for (const Box& b : other.lines)
                meets = meets || line.Intersects(b);
            if (other.text && meets)
                faults.push_back({LayoutFault::OVERLAP, name, "text overlaps the text of '" + other.name + "'"});
        }
        // Every other text keeps off the plate the line stands on, as off a control. A text on the
        // line itself is the overlap above.
        const Box plate = PlateBehind(line, ink, backdrop);
        if (plate.Empty())
            continue;
        for (const Item& other : items) {
            bool onLine = false;
            Box onPlate;
            for (const Box& b : other.lines) {
                onLine = onLine || line.Intersects(b);
                if (onPlate.Empty() && b.Intersects(plate.Inflated(kControlClearance)))
                    onPlate = b;
            }
            if (other.text && !onPlate.Empty() && !onLine)
                faults.push_back({LayoutFault::OVERLAP, other.name,
                                  "text at " + Describe(onPlate) + " runs onto the plate at " + Describe(plate) +
                                      " behind " + name});
        }
    }
    return faults;
}

std::vector<LayoutFault> LayoutCheck::MeasureDrawnText(const std::string& name, const std::function<void()>& draw,
                                                       const CKEMRect& where)
{
    std::vector<LayoutFault> faults;
    if (!g_pRenderDevice || g_pRenderDevice->BeginFrame() < 0)
        return faults;
    g_pRenderDevice->SetClearColor(0xFF000000);
    g_pRenderDevice->ClearTarget();
    CKEMUI::SetDrawStates();
    draw();
    g_pRenderDevice->EndFrame();
    harness::FramePicture picture;
    picture.Read();
    const Coverage ink = Difference(picture.Pixels(), Frame(picture.Pixels().size(), 0xFF000000u));
    const Box place = FromRect(where);
    if (!ink.ink.Empty() && !ink.ink.Inside(place.Inflated(1))) {
        char what[160];
        snprintf(what, sizeof what, "text at %s runs out of its place %s", Describe(ink.ink).c_str(),
                 Describe(place).c_str());
        faults.push_back({LayoutFault::OUTSIDE_RECT, name, what});
    }
    return faults;
}

std::string LayoutCheck::WidestText(CKEMUIControl* control, const std::string& characters, size_t length)
{
    CKEMFont* font = control ? FontOf(control) : nullptr;
    if (!font)
        return "";
    char widest = 0;
    float most = 0.0f;
    for (char c : characters) {
        const char one[2] = {c, 0};
        const float width = font->GetTextWidth(one);
        if (width > most) {
            most = width;
            widest = c;
        }
    }
    return widest ? std::string(length, widest) : std::string();
}

std::string LayoutCheck::NameCharacters()
{
    CKEMUIEditBox entry(nullptr);
    std::string characters;
    for (int c = 1; c < 256; ++c)
        if (entry.IsValidChar(char(c)))
            characters += char(c);
    return characters;
}
