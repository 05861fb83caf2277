#pragma once

#include "io/io_utility.h"
#include "io/pads.h"
#include "tests/support/cabinet_rig.h"

/// An attached cabinet whose frames also run the facade, as the main loop does.
class IoRig : public test::CabinetRig {
public:
    explicit IoRig(test::Board board = test::Board::Qxr) : CabinetRig(board) {
        IOUtility::Reset();
        Attach();
    }

    ~IoRig() override { IOUtility::Reset(); }

private:
    void OnFrame() override {
        IOUtility::FlushLights();
        CabinetRig::OnFrame();
        IOUtility::Update();
        io::TakeInputSnapshot();
        io::UpdatePads();
    }
};
