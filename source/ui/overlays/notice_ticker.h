#pragma once

#include <string>
#include <string_view>

#include "gamedata/credit_state.h"
#include "qz2d/layers/primitives.h"

namespace ui {

/// The line of text from the online service that crosses the attract scenes.
class NoticeTicker {
public:
    void Initialize();
    void Release();
    /// Takes the service's notice, if there is one, or clears the ticker.
    void Setup(bool show);
    void Scroll();
    void Draw(bool visible);

    /// 0 while there is no ticker.
    int GetWidth() const { return m_width; }
    float GetScrollPosition() const { return m_position; }

private:
    void SetUpBox(const std::string& description);

    std::string m_pattern;
    int m_y = 0;
    int m_width = 0;
    float m_position = 0;
    float m_speed = 0;  ///< Pixels in a sixtieth of a second.
    QZ2D::CBoxFillPrim m_box;
};

NoticeTicker& GetNoticeTicker();

/// Sets the phase, and with it the ticker, which runs in the attract scenes only.
void EnterPhase(ApplicationPhase phase);

/// The pattern with its first "%s" replaced by the argument and each "%%" by "%"; all else is literal.
std::string ExpandTickerText(std::string_view pattern, std::string_view argument);

}  // namespace ui
