#pragma once

namespace framework {

/// The developer's mouse over the main window, as the developers' pages read it. Main thread only.
class Pointer {
public:
    /// From each mouse message of the main window: where it is, in pixels of the window's client area, and whether
    /// the left button is down.
    void Set(int x, int y, int clientWidth, int clientHeight, bool leftDown) {
        m_x = x;
        m_y = y;
        m_clientWidth = clientWidth;
        m_clientHeight = clientHeight;
        m_leftDown = leftDown;
        m_downSinceUpdate = m_downSinceUpdate || leftDown;
    }

    /// Once a frame, before the scenes read it: a click whose button went down and up again since the last update
    /// shows as down for this frame and released in the next, as a longer click does.
    void Update() {
        m_shownDown = m_leftDown || m_downSinceUpdate;
        m_downSinceUpdate = false;
    }

    /// As of the last update.
    bool IsLeftDown() const { return m_shownDown; }
    /// Scaled to a screen of that size; the origin while no message has come.
    int ScaledX(int width) const { return m_clientWidth > 0 ? m_x * width / m_clientWidth : 0; }
    int ScaledY(int height) const { return m_clientHeight > 0 ? m_y * height / m_clientHeight : 0; }

private:
    int m_x = 0;
    int m_y = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_leftDown = false;
    bool m_downSinceUpdate = false;
    bool m_shownDown = false;
};

inline Pointer& GetPointer() {
    static Pointer pointer;
    return pointer;
}

}  // namespace framework
