/*
 * Drives a file-check module through three functions looked up by name in a loaded library. Begin
 * starts the check, Update calls the module's main function once a frame and turns its return code
 * into m_state, and Finish ends it. IsGood reads m_state and the counts in m_progress, so it has a
 * meaning only once the check has ended.
 */
#include "scene/test_menu/rom_file_checker.h"

#include "host/zel/log.h"
#include "host/zel/machine.h"

namespace RomFileCheckerSpace {

namespace {

constexpr const char* kModule = "dql.dll";
constexpr const char* kCategory = "ROM CHECK";

using InitFunction = int (*)(int, int);
using MainFunction = int (*)(FileCheckProgress*);
using FinishFunction = void (*)();

// Looked up anew for each call; the result is null when the module or the function is absent, so
// it must be tested before use. Function has to match the module's real signature, which the cast
// cannot check.
template <class Function>
Function FindFunction(const char* name) {
    return reinterpret_cast<Function>(zel::FindLoadedModuleFunction(kModule, name));
}

void CallFinish() {
    if (const auto finish = FindFunction<FinishFunction>("qx_fcheck_finish"))
        finish();
}

CRomFileChecker::State StateOfReturn(int result) {
    using State = CRomFileChecker::State;
    switch (result) {
        case 1: return State::Working;
        case 0: return State::Finished;
        case -2: return State::ModuleState3;
        case -3: return State::ModuleState4;
        case -4: return State::ModuleState5;
        case -5: return State::ModuleState6;
        case -6: return State::ModuleState7;
        default: return State::Failed;
    }
}

}  // namespace

CRomFileChecker::~CRomFileChecker() {
    CallFinish();
}

bool CRomFileChecker::IsModulePresent() {
    return FindFunction<MainFunction>("qx_fcheck_main") != nullptr;
}

void CRomFileChecker::Begin() {
    // A second call during a check is ignored, so the module is not initialised twice.
    if (m_running)
        return;
    if (const auto init = FindFunction<InitFunction>("qx_fcheck_init"))
        init(1, 0);
    m_running = true;
    m_state = State::Working;
    m_step = 0;
}

void CRomFileChecker::Update() {
    if (!m_running)
        return;
    // The first update after Begin only moves the step on; the module's main function is called
    // from the second.
    if (m_step == 0) {
        m_step = 1;
        return;
    }
    const auto main = FindFunction<MainFunction>("qx_fcheck_main");
    if (!main) {
        m_state = State::Working;
        return;
    }
    const int result = main(&m_progress);
    if (result < 0) {
        zel_log_warning(kCategory, "ERROR:%d", result);
        zel_log_warning(kCategory, "TOTAL SIZE:%llu", static_cast<unsigned long long>(m_progress.totalSize));
        zel_log_warning(kCategory, "CHECKED SIZE:%llu", static_cast<unsigned long long>(m_progress.checkedSize));
        zel_log_warning(kCategory, "TOTAL FILES:%d", m_progress.totalFiles);
        zel_log_warning(kCategory, "CHECKED FILES:%d", m_progress.checkedFiles);
        zel_log_warning(kCategory, "BROKEN FILES:%d", m_progress.brokenFiles);
        // The module fills this buffer, so its end is closed by hand before it is printed as a
        // string.
        m_progress.fileName[sizeof(m_progress.fileName) - 1] = '\0';
        zel_log_warning(kCategory, "FILENAME:%s", m_progress.fileName);
    }
    // Of the negative codes only -1 keeps the check running, with the state Failed; -2, for
    // example, stops it with ModuleState3. A 0 ends it as Finished.
    m_running = result == 1 || result == -1;
    m_state = StateOfReturn(result);
}

void CRomFileChecker::Finish() {
    CallFinish();
    m_running = false;
}

// A return of 0 is not enough: every file and the full size must have been checked, with none
// broken. 99 of 100 files is not good.
bool CRomFileChecker::IsGood() const {
    return m_state == State::Finished && m_progress.checkedSize == m_progress.totalSize &&
           m_progress.checkedFiles == m_progress.totalFiles && m_progress.brokenFiles == 0;
}

}  // namespace RomFileCheckerSpace
