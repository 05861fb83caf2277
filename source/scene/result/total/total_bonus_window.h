#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

/// Shows one bonus of packets and blocks: a window of its kind with the two amounts and a text. The scene credits
/// the amounts shown, which are clamped to what the window can show.
class CTotalResultPacketBlockBonusComponent {
public:
    /// Which window: the first play's, an event's, the skill analyzer's.
    enum class Mode { FirstPlay = 0, Event = 1, SkillAnalyzer = 2 };
    static constexpr int kMostShown = 99999;

    bool Initialize(QZ2D::Priority priority);
    void Release();
    void Update();
    void Draw();

    /// Only while idle. `directives` gives clips of the window their pictures, as "t:clip/texture t:clip/texture".
    void Open(Mode mode, int packets, int blocks, std::string_view text, std::string_view directives = {});
    void Close();

    bool IsIdle() const { return m_runner.Is(&CTotalResultPacketBlockBonusComponent::StateFuncIdle); }
    bool IsShown() const { return m_runner.Is(&CTotalResultPacketBlockBonusComponent::StateFuncShown); }
    int GetPackets() const { return m_packets; }
    int GetBlocks() const { return m_blocks; }
    /// While the totals count what was credited.
    void SetCounting(bool counting) { m_counting = counting; }

private:
    enum Layer { kBlockBar, kPacketBar, kEventWindow, kFirstPlayWindow, kSkillWindow, kLayerCount };

    QZ2D::CLayerBase* GetWindow() const;
    void PlaceBars();
    void PlayInSounds();
    void ShowBlocks(int leadingAlphaPercent) const;
    void ApplyDirectives() const;

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncShown() {}
    void StateFuncOut();

    StateFuncRunner<CTotalResultPacketBlockBonusComponent> m_runner;
    CLayerSet m_layers;
    CULKazariFont m_text;
    QZ2D::Priority m_priority = 0;
    Mode m_mode = Mode::FirstPlay;
    int m_packets = 0;
    int m_blocks = 0;
    bool m_counting = false;
    bool m_open = false;
    std::string m_directives;
};

namespace scene {

struct TextureDirective {
    std::string clip;
    std::string texture;

    bool operator==(const TextureDirective&) const = default;
};

/// Each "t:" that is followed by a clip's name, a slash and a texture's name, up to a blank; others are skipped.
std::vector<TextureDirective> ReadTextureDirectives(std::string_view text);

}  // namespace scene
