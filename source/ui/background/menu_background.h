#pragma once

#include <memory>
#include <optional>

#include "ui/component/menu_component.h"

/// The background behind all menus, as the player chose it. A new choice fades the old one out, then itself in.
class CMenuBG2 final : public CMenuComponentBase {
public:
    enum class Mode { Common = 0, Room = 1 };

    /// One background: a layout, a picture or a movie.
    class ISysBg {
    public:
        virtual ~ISysBg() = default;
        virtual void Update() = 0;
        virtual void SetPriority(QZ2D::Priority priority) = 0;
        virtual void SetVisible(bool visible) = 0;
        virtual void SetColor(float alpha, float red, float green, float blue) = 0;
        virtual bool IsShown() const = 0;
    };

    /// Made, hidden, on first use.
    static CMenuBG2& GetInstance();
    /// Before the engine stops.
    static void ReleaseInstance();

    CMenuBG2();
    ~CMenuBG2() override;

    /// False when the background could not be built.
    bool Create(QZ2D::Priority priority, Mode mode);
    void Release() override;
    void Update() override;
    void SetVisible(bool visible) override;

    /// These two cut a fade short.
    void Show(QZ2D::Priority priority, Mode mode = Mode::Common);
    void Close();
    /// Multiplies the colours of the background now shown; a later choice comes in with its own.
    void SetColor(float alpha, float red, float green, float blue);
    void ShowOnly() { SetVisible(true); }
    void HideOnly() { SetVisible(false); }

private:
    class BackgroundSwapper;

    void FollowChoice();
    void FinishSwap();

    std::unique_ptr<ISysBg> m_current;  ///< Null during a swap.
    std::unique_ptr<BackgroundSwapper> m_swapper;
    Mode m_mode = Mode::Common;
    std::optional<Mode> m_requestedMode;
    int m_backgroundId = 0;
};

/// Hidden; null when its package or file is missing.
std::unique_ptr<CMenuBG2::ISysBg> CreateSysBg(int id, QZ2D::Priority priority, bool useAlternative);
