/*
 * Two processes share one logging helper for their attach step and draw nothing: the scene returns
 * on its first update, while the resident has no step that would end it.
 */
#include "app/absent_process.h"

#include "framework/sequence.h"
#include "host/zel/log.h"

namespace {

// The constant true becomes the result of the attach, so an absent class does not count as a
// failed one.
bool LogAbsence(const CProcess& process) {
    const std::string name = GetProcessName(process.GetProcessInfo().GetId());
    zel_log_warning("SceneRegistry", "%s is not part of this build.", name.c_str());
    return true;
}

class CAbsentScene final : public CSequence {
    bool OnAttach(const framework::SceneValue&) override { return LogAbsence(*this); }
    void OnDetach() override {}
    void OnUpdate(bool, const framework::SceneValue&) override { Return(); }
    void OnDraw() override {}
};

class CAbsentResident final : public CProcess {
    bool Attach() override { return LogAbsence(*this); }
    void Detach() override {}
    void Update() override {}
    void Draw() override {}
};

}  // namespace

namespace app {

std::unique_ptr<CProcess> MakeAbsentScene() {
    return std::make_unique<CAbsentScene>();
}

std::unique_ptr<CProcess> MakeAbsentResident() {
    return std::make_unique<CAbsentResident>();
}

}  // namespace app
