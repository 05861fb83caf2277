#include "scene/boot/boot_scene.h"

#include "framework/software_watchdog.h"
#include "platform/config.h"
#include "qzio/boot_loader.h"
#include "qzio/hub/device_hub.h"

using qzio::native::oxio::QuillmarrowQXRBootLoader;
using qzio::native::wex::QuillmarrowWLKBootLoader;

bool CBootScene::OnAttach(const SceneValue&) {
    constexpr auto kFlags = qzio::kBootFirmware | qzio::kBootBoard | qzio::kBootCardReader;
    constexpr int kReaderPort = 2;
    if (IsAppModeWLK())
        m_board = QuillmarrowWLKBootLoader::Create(kFlags, kReaderPort);
    else
        m_board = QuillmarrowQXRBootLoader::Create(kFlags);
    m_board->Start();
    return true;
}

void CBootScene::OnUpdate(bool, const SceneValue&) {
    if (!m_board->Step())
        return;
    if (!qzio::IsBoardFailure(m_board->GetState())) {
        if (IsAppModeWLK())
            IO::GetDeviceHub().AttachWLK(std::static_pointer_cast<QuillmarrowWLKBootLoader>(m_board));
        else
            IO::GetDeviceHub().AttachQXR(std::static_pointer_cast<QuillmarrowQXRBootLoader>(m_board));
    }
    StopSoftwareWatchdog();
    GoTo(SceneId::MainFlow);
}
