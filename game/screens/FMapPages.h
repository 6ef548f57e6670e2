// Where the world map looks: four pages of two worlds each and the three
// points between them where the bridges lie, the arrows' ways from page to
// page, and the scroll that carries the view from one page to the next.
// Plain data and arithmetic: the map moves its controls by what this says.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class FMapPages {
public:
    static constexpr int32_t kCount = 8;

    // One arrow's way from a page of world pairs. A way that opens with a world
    // waits for a record of that world's first level: a press while it waits
    // shows the notice and the view stays; a way without a notice keeps its
    // arrow hidden until then instead.
    struct Way {
        int32_t from;
        const char* arrow;  // "left", "right", "up" or "down"
        int32_t to;
        int32_t opensWith;  // 0: always open
        const char* notice; // the dialog file of a press while it waits, or null

        // worldOpen: the world it opens with has a record of its first level.
        bool IsOpen(bool worldOpen) const { return opensWith == 0 || worldOpen; }
        bool ShowsArrow(bool worldOpen) const { return IsOpen(worldOpen) || notice; }
        int32_t Target(bool worldOpen) const { return IsOpen(worldOpen) || !notice ? to : from; }
        const char* NoticeOf(bool worldOpen) const { return IsOpen(worldOpen) ? nullptr : notice; }
    };

    static std::span<const Way> Ways();
    // The way of that arrow from the page, or null (the points between pages have none).
    static const Way* FindWay(int32_t page, std::string_view arrow);
    static bool IsArrow(std::string_view word);

    // Where the map picture and every map control stand on the page; (0, 0) for no page.
    static void GetOffset(int32_t page, int32_t* x, int32_t* y);
    // A page shows the two worlds of its pair; a point between pairs shows them all.
    static bool ShowsWorld(int32_t page, int32_t world);
    static bool IsPair(int32_t page, int32_t world) { return world == page + 1 || world == page + 2; }
    // The last world of the page's pair: the selection a settled page makes goes no further.
    static int32_t LastWorld(int32_t page) { return page + 2; }

    int32_t GetCurrent() const { return current; }
    void SetCurrent(int32_t page) { current = page; }
    float GetRemaining(int32_t axis) const { return remaining[axis]; }
    // The view starts toward the page from the current one (not from none).
    void Approach(int32_t page);
    // One axis of the remaining scroll after dt: within 1 it stops, else it loses 5 dt of itself
    // and stops within 3 of rest or past it.
    static float Decayed(float remaining, float dt);
    // Both axes decay for dt. step: what each axis moved. The number of axes still moving.
    int32_t Decay(float dt, float step[2]);

private:
    int32_t current = -1;
    float remaining[2] = {0, 0};
};
