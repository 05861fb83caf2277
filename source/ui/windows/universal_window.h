#pragma once

#include "ui/component/menu_component.h"

/// A text window that a component may carry for announcements of the service. It is made inactive and hidden, and
/// nothing in the game opens it, so it has no layout of its own.
class CUniversalWindow final : public CMenuComponentBase {
public:
    CUniversalWindow() {
        m_active = false;
        m_visible = false;
    }
};
