#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rom_check/rom_checker.h"
#include "platform/state_machine.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/rom_check_results.h"
#include "scene/test_menu/rom_file_checker.h"
#include "scene/test_menu/test_menu_base.h"

/// "ROM CHECK": checks the data files, first by the maker's file-check module where the platform has it, then by
/// their sizes and digests against the data's file list, and records the result of a finished check.
class CRomCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class CheckStep { FileModule, DataVolume };
    enum class AbortStep { Enter, Show, Leave };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateChecking();
    void StateDone();
    void StateAborted();

    void UpdateFileModule();
    void UpdateDataVolume();
    void UpdateProgress();
    void SetResult(test_menu::RomCheckResults::Check check, test_menu::RomCheckResults::Result result);
    void DrawBar();

    StateFuncRunner<CRomCheckTestMenuScene> m_runner;
    RomFileCheckerSpace::CRomFileChecker m_fileChecker;
    std::unique_ptr<CRomChecker> m_dataChecker;
    std::int64_t m_dataStartMs = 0;
    test_menu::RomCheckResults m_results;
    float m_progress = 0;
    float m_remainingSeconds = 0;
    bool m_ssd = false;
    std::string m_serviceDataDamage;  ///< Empty while the service's database has been sound.
    QZ2D::CBoxFillPrim m_bar;
    QZ2D::CLinePrim m_frame;
};

/// Writes "/dev/nvram/qm_rc.xml": the wall-clock time and the result, 1 OK or 2 BAD.
bool WriteResultRecord(test_menu::RomCheckResults::Result result);
