#pragma once

#include <string>
#include <vector>

#include "qz2d/layers/primitives.h"
#include "scene/test_menu/test_menu_base.h"

/// A sound of the system's packages, with the level that its file gives it and the one that it plays at.
struct SoundCheckEntry {
    int bank = 0;
    std::string package;
    int index = 0;
    std::string name;
    int fileLevel = 0;
    int currentLevel = 0;
};

/// The names that a package's header gives its sounds, "???" for each one that it leaves out, up to `count`.
std::vector<std::string> ParseSoundDefFile(std::string_view text, std::size_t count);

/// "SYSTEM SOUND VOLUME CHECK": every sound of the system packages by name, to play and to hear at another level
/// than its file's. Nothing is saved.
class CSystemSoundVolumeCheckScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void LoadEntries();
    void DrawEntry(int index, int y);

    std::vector<SoundCheckEntry> m_entries;
    int m_cursor = 0;
    QZ2D::CBoxPrim m_frames;
    QZ2D::CBoxFillPrim m_bars;
};
