#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

/// The base of windows that play a fixed sequence of steps. Each step sets up named layers and texts and says what
/// ends it; then NextStep is called. A wait for something that the layout lacks ends at once.
class C2DComponent {
public:
    static constexpr int kClosedStep = -1;
    static constexpr std::string_view kRootClip = "/";

    /// A layer that waits, paused and hidden, until it is started. Each operation is false without a layer.
    class CLayerComponent {
    public:
        bool Create(std::string_view packageName, std::string_view symbol, QZ2D::Priority priority);
        void Release() { m_layer.reset(); }
        bool Start();
        bool Stop();
        bool SetFrameLabel(std::string_view clipName, std::string_view label, bool withChildren, bool play);
        QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }
        QZ2D::CMovieClip* GetMovieClip(std::string_view clipName) const;
        /// Puts a picture of that package, loaded if need be, on every clip of the name. False, with the clips
        /// unchanged, when the clip, the package or the picture is missing.
        bool SetClipTextureFromIfs(std::string_view clipName, int package, std::string_view textureName);

    private:
        QZ2D::LayerPtr m_layer;
    };
    using CFontComponent = CULKazariFontMcOff;

    /// Where a text lies and how it looks.
    struct FontPlace {
        std::string_view layer;
        std::string_view clip;
        QZ2D::ColorF color = vem::kWhite;
        bool shrink = false;
        std::uint32_t align = TextAlign::kCentered;
    };

    C2DComponent();
    C2DComponent(const C2DComponent&) = delete;
    C2DComponent& operator=(const C2DComponent&) = delete;
    virtual ~C2DComponent() = default;

    /// Counts `m_step` up and sets that step up.
    virtual void NextStep() = 0;

    void Update();
    void Draw();
    void Restart();
    void Close();

    int GetStep() const { return m_step; }
    bool IsClosed() const { return m_step == kClosedStep && m_runner.Is(&C2DComponent::StateIdle); }

    /// Loads it if need be; null when that fails.
    static QZ2D::CFileData* GetPackage(std::string_view name);
    /// A frame beyond the clip's end is its last one.
    static bool SetClipFrame(QZ2D::CMovieClip* clip, std::uint32_t frame, bool withChildren, bool play);

protected:
    virtual bool IsSkipRequested() const;

    void Clear();
    bool HasLayers() const { return !m_layers.empty(); }
    /// These replace a part of the same name.
    bool AddLayer(const std::string& name, std::string_view packageName, std::string_view symbol,
                  QZ2D::Priority priority, std::string_view startLabel = {});
    CFontComponent& AddFont(const std::string& name, QZ2D::Priority priority, const FontPlace& place,
                            std::string_view text = {});
    CLayerComponent* FindLayer(std::string_view name);
    CFontComponent* FindFont(std::string_view name);

    // What ends the step.
    /// The clip's being `frameOffset` frames past the label. Makes the step unskippable.
    void SetTrigger(std::string_view layer, std::string_view clip, std::string_view label, int frameOffset = 0);
    /// The update after that many; for a negative count only a skip.
    void WaitFrames(int frames) {
        m_framesLeft = frames;
        m_runner.ChangeState(&C2DComponent::StateWaitFrames);
    }
    void WaitClipStop(std::string_view layer, std::string_view clip);
    /// The owner's call of NextStep.
    void WaitForOwner() { m_runner.ChangeState(&C2DComponent::StateIdle); }

    int m_step = kClosedStep;
    bool m_skippable = false;

private:
    struct Trigger {
        std::string layer;
        std::string clip;
        std::string label;
        int frameOffset = 0;
    };

    void StateIdle() {}
    void StateWaitFrames();
    void StateWaitTrigger();
    void StateWaitClipStop();
    /// Null when there is nothing to wait for.
    QZ2D::CMovieClip* FindAwaitedClip();
    void EndWait();

    std::map<std::string, CLayerComponent, std::less<>> m_layers;
    std::map<std::string, CFontComponent, std::less<>> m_fonts;
    StateFuncRunner<C2DComponent> m_runner;
    Trigger m_trigger;
    int m_framesLeft = 0;
};
