#include <gtest/gtest.h>

#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "host/zel/thread.h"
#include "qzio/boot_loader.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "tests/support/cabinet_rig.h"

namespace {

using cabinet::Fault;
using test::Board;

int StateOf(const qzio::BoardBootLoader& loader) {
    return static_cast<int>(loader.GetState());
}

TEST(BootLoader, BringsUpEitherCabinet) {
    for (const Board board : {Board::Qxr, Board::Wlk}) {
        test::CabinetRig rig(board);
        qzio::BoardBootLoader& loader = rig.Boot();
        loader.Start();
        EXPECT_EQ(StateOf(loader), 10);
        EXPECT_EQ(loader.GetErrorDetail(), 0);
        EXPECT_TRUE(loader.GetArcadeCommon() && loader.GetSoundJack() && loader.GetCardReader() && loader.GetNumPad() &&
                    loader.GetQuillmarrowInput());
        EXPECT_EQ(cabinet::GetOutputs().watchdog.count(), board == Board::Qxr ? 180000 : 0);

        rig.Attach();
        rig.Attach();
        EXPECT_EQ(zel::LiveThreadCount(), board == Board::Wlk ? 1 : 0);
        IO::ReleaseDeviceHub();
        EXPECT_EQ(zel::LiveThreadCount(), 0);
    }
}

TEST(BootLoader, WithoutFlagsFinishesOnTheSeventhStep) {
    const std::shared_ptr<qzio::BoardBootLoader> loaders[] = {
        qzio::native::oxio::QuillmarrowQXRBootLoader::Create(0),
        qzio::native::wex::QuillmarrowWLKBootLoader::Create(0, 1)};
    for (const auto& loader : loaders) {
        loader->Start();
        for (const int state : {3, 4, 6, 7, 9, 10}) {
            EXPECT_FALSE(loader->Step());
            EXPECT_EQ(StateOf(*loader), state);
        }
        EXPECT_TRUE(loader->Step());
        EXPECT_EQ(loader->GetErrorDetail(), 0);
        EXPECT_EQ(loader->GetArcadeCommon(), nullptr);
    }
}

TEST(BootLoader, EndsEachFaultInItsCode) {
    const struct {
        Board board;
        const char* fault;
        int state;
        int detail;
    } cases[] = {
        {Board::Qxr, "board-open", -2001, 3},
        {Board::Qxr, "board-link", -2002, 5},
        {Board::Qxr, "board-missing", -2003, 0},
        {Board::Qxr, "board-init", -2004, 0},
        {Board::Qxr, "board-init-result", -2004, 100},
        {Board::Qxr, "board-polling", -2004, 200},
        {Board::Qxr, "reader-open", -3001, 3},
        {Board::Qxr, "reader-link", -3002, 5},
        {Board::Qxr, "reader-missing", -3003, 0},
        {Board::Qxr, "reader-init", -3004, 0},
        {Board::Qxr, "reader-init-result", -3004, 3},
        {Board::Wlk, "firmware-start", -1000, -9999},
        // This write is both an error and completed.
        {Board::Wlk, "firmware-write", -1001, -1},
        {Board::Wlk, "board-open", -2000, -9999},
        {Board::Wlk, "board-link", -2001, -1000},
        {Board::Wlk, "board-missing", -2002, -1000},
        {Board::Wlk, "reader-open", -3000, -9999},
        {Board::Wlk, "reader-link", -3001, -1000},
        {Board::Wlk, "reader-missing", -3002, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        test::CabinetRig rig(c.board);
        cabinet::SetFault(cabinet::FindFault(c.fault).value(), true);
        qzio::BoardBootLoader& loader = rig.Boot();
        cabinet::ClearFaults();
        EXPECT_TRUE(loader.Step());
        EXPECT_EQ(StateOf(loader), c.state);
        EXPECT_EQ(loader.GetErrorDetail(), c.detail);
        EXPECT_EQ(qzio::IsBoardFailure(loader.GetState()), c.state > -3000);
        EXPECT_EQ(qzio::IsCardReaderFailure(loader.GetState()), c.state <= -3000);
    }
}

TEST(BootLoader, LeavesTheBoardUsableBesideAFailedReader) {
    for (const Board board : {Board::Qxr, Board::Wlk}) {
        test::CabinetRig rig(board);
        cabinet::SetFault(Fault::ReaderMissing, true);
        rig.Attach();
        IO::GetDeviceHub().GetCardUnit().StartRead();
        cabinet::SetButton(cabinet::Button::Test, true);
        rig.RunFrames();
        EXPECT_TRUE(IO::IsSwitchTriggered(IO::Switch::Test));
        EXPECT_FALSE(IO::IsCardDetected());
    }
}

}  // namespace
