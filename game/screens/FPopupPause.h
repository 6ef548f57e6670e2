// The pause a popup over play holds while it is open: opened over a running
// game it pauses it, and closing it resumes only a pause it made itself. A
// popup opened where the game was already paused (over another popup, at the
// end of a level) leaves that pause to whoever made it.
#pragma once

class FPopupPause {
public:
    // When the popup opens.
    void Take();
    // When the popup closes.
    void Release();

private:
    bool held = false;
};
