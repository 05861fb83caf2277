/*
 * Starts the older cabinet's two devices, the I/O board and the card reader, on a port of their
 * own each. The Begin methods create a driver, and the Wait methods then advance it by one step
 * per call and translate its outcome into a boot state. Once a driver is ready, Update polls it.
 * The getters lend out the drivers' device objects, which the loader owns, so it has to stay alive
 * while they are in use.
 */
#include "qzio/boot_loader.h"
#include "qzio/nativedevices/oxio/board.h"
#include "qzio/nativedevices/oxio/reader.h"

namespace qzio::native::oxio {
namespace {

using NodeState = OxioNodeManager::State;

constexpr int kBoardPort = 0;
constexpr int kReaderPort = 1;
constexpr std::uint8_t kReaderSelector = 2;

/// What the end of a node's start means for the boot, when it is the board and when it is the reader.
struct Outcome {
    // The state to look for; the other two fields are the answers, and Wait picks one of them
    // through a member pointer.
    NodeState node;
    BootState board;
    BootState reader;
};

constexpr Outcome kOutcomes[] = {
    {NodeState::Ready, BootState::BoardDone, BootState::ReaderDone},
    {NodeState::OpenFailed, BootState::BoardBusFailed, BootState::ReaderBusFailed},
    {NodeState::ActivationFailed, BootState::BoardNodeFailed, BootState::ReaderNodeFailed},
    {NodeState::DeviceMissing, BootState::BoardMissing, BootState::ReaderMissing},
    {NodeState::InitFailed, BootState::BoardInitFailed, BootState::ReaderInitFailed},
};

Outcome FindOutcome(NodeState node) {
    for (const Outcome& outcome : kOutcomes) {
        if (outcome.node == node)
            return outcome;
    }
    // Reached for a state without a row, such as Closed, which BootWait hands back for a node that
    // has been ended.
    return {node, BootState::BoardUnavailable, BootState::ReaderUnavailable};
}

class QuillmarrowQXRBootLoaderImpl final : public QuillmarrowQXRBootLoader {
public:
    explicit QuillmarrowQXRBootLoaderImpl(std::uint32_t flags) : QuillmarrowQXRBootLoader(flags) {}

    void Update() override {
        UpdateIfReady(m_board.get());
        UpdateIfReady(m_reader.get());
    }

    // Null until BeginBoard or BeginReader has created the driver. From then on the object exists,
    // even while its node is still starting or after it has failed.
    hal::IArcadeCommon* GetArcadeCommon() override { return m_board ? m_board->GetArcadeCommon() : nullptr; }
    hal::ISoundJack* GetSoundJack() override { return m_board ? m_board->GetSoundJack() : nullptr; }
    hal::ICardReader* GetCardReader() override { return m_reader ? m_reader->GetCardReader() : nullptr; }
    hal::INumPad* GetNumPad() override { return m_reader ? m_reader->GetNumPad() : nullptr; }
    hal::IQuillmarrowLedQXR* GetLedQXR() override { return m_board ? m_board->GetLedQXR() : nullptr; }
    hal::IQuillmarrowPopLedQXR* GetPopLedQXR() override { return m_board ? m_board->GetPopLedQXR() : nullptr; }
    hal::IQuillmarrowInput* GetQuillmarrowInput() override {
        return m_board ? m_board->GetQuillmarrowInput() : nullptr;
    }

private:
    /// The board goes on working beside a reader that failed to start.
    static void UpdateIfReady(OxioNodeManager* node) {
        if (node && node->GetState().state == NodeState::Ready)
            node->Update();
    }

    BootState BeginBoard() override {
        // Creating the driver does not touch the port yet: the node begins in Opening, and the
        // first BootWait makes the first library call.
        m_board = std::make_unique<OxioZn4p>(kBoardPort, HasFlag(kBootWatchdog));
        return BootState::BoardWait;
    }

    BootState BeginReader() override {
        m_reader = std::make_unique<OxioKrdu>(kReaderPort, kReaderSelector);
        return BootState::ReaderWait;
    }

    // Needs the driver that BeginBoard created, since the pointer is used unchecked; the same goes
    // for WaitForReader and BeginReader.
    BootState WaitForBoard() override { return Wait(*m_board, &Outcome::board); }
    BootState WaitForReader() override { return Wait(*m_reader, &Outcome::reader); }

    BootState Wait(OxioNodeManager& node, BootState Outcome::*role) {
        const auto progress = node.BootWait();
        // No outcome yet, so the boot stays in its present state and this is called again.
        if (!progress)
            return GetState();
        // A reader that ends in DeviceMissing gives ReaderMissing, the same end for the board
        // BoardMissing. Anything but Ready goes through Fail together with the node's detail.
        const BootState next = FindOutcome(progress->state).*role;
        return progress->state == NodeState::Ready ? next : Fail(next, progress->detail);
    }

    // Members are destroyed in reverse order, so the reader's connection is closed before the
    // board's.
    std::unique_ptr<OxioZn4p> m_board;
    std::unique_ptr<OxioKrdu> m_reader;
};

}  // namespace

std::shared_ptr<QuillmarrowQXRBootLoader> QuillmarrowQXRBootLoader::Create(std::uint32_t flags) {
    return std::make_shared<QuillmarrowQXRBootLoaderImpl>(flags);
}

}  // namespace qzio::native::oxio
