#pragma once

#include <string>

#include "framework/base_scene.h"
#include "scene/developer/charts/impossible_notes.h"

/// Checks every chart of the musics that "CheckTargetMusic.txt" lists and writes "ImpossibleNotes.csv", then shows
/// that it has finished. A caller that passes a mode (a `developer::NotesCheckMode` object) has the check run while
/// the scene attaches; without one the scene offers the modes first, and the check runs on the frame one is chosen.
class CCheckImpossibleNotes final : public CBaseScene {
public:
    struct Summary {
        int charts = 0;    ///< Checked.
        int problems = 0;  ///< Problem lines.
        int failures = 0;  ///< Charts that could not be read.
        /// Why nothing was checked, or empty.
        std::string nothingChecked;
    };

    /// Reads the list and writes the report; the files are in the cabinet's own folder.
    static Summary RunCheck(developer::NotesCheckMode mode);

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void Check(developer::NotesCheckMode mode);
    void DrawMenu() const;

    Summary m_summary;
    bool m_checked = false;
    int m_cursor = 0;
};
