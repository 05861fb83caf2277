#pragma once

#include "framework/process.h"

/// Runs what covers the screen between scenes, which must outlive each of them.
class CSceneCrossProcess final : public CProcess {
public:
    bool Attach() override;
    void Detach() override;
    void Update() override;
    void Draw() override;
};
