#pragma once

#include <string>

#include "framework/base_scene.h"
#include "scene/developer/charts/impossible_notes.h"

/// Checks every chart of the musics that "CheckTargetMusic.txt" lists and writes "ImpossibleNotes.csv", all while
/// it attaches; then shows that it has finished. The attach parameter is the mode: 0 normal, 1 hard.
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
    void OnDraw() override;

    Summary m_summary;
};
