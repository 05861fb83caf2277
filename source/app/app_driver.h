#pragma once

#include "framework/scene_id.h"

class CApp;

namespace app {

/// Runs the frames in place of `CApp::Run`. The test driver and the benchmarks have one; a cabinet has none.
class IAppDriver {
public:
    virtual ~IAppDriver() = default;

    /// Between the application's `Init` and `Term`; calls `CApp::RunFrame`.
    virtual void Drive(CApp& app) = 0;
    virtual void OnSequenceAttach(framework::SceneId /*id*/) {}
};

/// Set before the entry points are called.
inline IAppDriver*& GetAppDriver() {
    static IAppDriver* driver = nullptr;
    return driver;
}

}  // namespace app
