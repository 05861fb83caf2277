#include "qzio/boot_loader.h"
#include "qzio/nativedevices/wex/board_node.h"
#include "qzio/nativedevices/wex/reader_node.h"

namespace qzio::native::wex {
namespace {

constexpr int kBoardDevice = 0;
constexpr int kFirmwareNode = 1;
constexpr int kReaderBaud = 115200;

/// The states through which a bus with one node is waited for.
struct WaitStates {
    BootState waiting;
    BootState ready;
    BootState busFailed;
    BootState nodeFailed;
};

constexpr WaitStates kBoardStates = {BootState::BoardWait, BootState::BoardDone, BootState::BoardBusFailed,
                                     BootState::BoardNodeFailed};
constexpr WaitStates kReaderStates = {BootState::ReaderWait, BootState::ReaderDone, BootState::ReaderBusFailed,
                                      BootState::ReaderNodeFailed};

class QuillmarrowWLKBootLoaderImpl final : public QuillmarrowWLKBootLoader {
public:
    QuillmarrowWLKBootLoaderImpl(std::uint32_t flags, int readerPort)
        : QuillmarrowWLKBootLoader(flags), m_readerPort(readerPort) {}

    bool Step() override {
        Update();
        return BoardBootLoader::Step();
    }

    void Update() override {
        RunPass(&WexBus::UpdateOutputs);
        wexNodeCtl_UpdateDevicesStatus();
        RunPass(&WexBus::UpdateInputs);
    }

    hal::IArcadeCommon* GetArcadeCommon() override { return m_board ? m_board->GetArcadeCommon() : nullptr; }
    hal::ISoundJack* GetSoundJack() override { return m_board ? m_board->GetSoundJack() : nullptr; }
    hal::ICardReader* GetCardReader() override { return m_reader ? m_reader->GetCardReader() : nullptr; }
    hal::INumPad* GetNumPad() override { return m_reader ? m_reader->GetNumPad() : nullptr; }
    hal::IQuillmarrowLedWLK* GetLedWLK() override { return m_board ? m_board->GetLedWLK() : nullptr; }
    hal::IQuillmarrowInput* GetQuillmarrowInput() override {
        return m_board ? m_board->GetQuillmarrowInput() : nullptr;
    }

private:
    using BoardNode = ndb2_zn4q_wlk::WexNdb2Zn4qWlkNodeImpl;
    using ReaderNode = ndb_krdu::WexNdbKrduNodeImpl;

    BootState BeginFirmware() override {
        m_firmware = wexNdb2Zn4q_CreateWriteFirmContext(kBoardDevice, kFirmwareNode);
        return m_firmware ? BootState::FirmwareWait : BootState::FirmwareStartFailed;
    }

    BootState WaitForFirmware() override {
        const int state = wexNdb2Zn4q_WriteFirmGetState(*m_firmware);
        const bool failed = wexNdb2Zn4q_WriteFirmIsError(state);
        if (!failed && !wexNdb2Zn4q_WriteFirmIsCompleted(state))
            return BootState::FirmwareWait;
        m_firmware.reset();
        return failed ? Fail(BootState::FirmwareWriteFailed, state) : BootState::FirmwareDone;
    }

    BootState BeginBoard() override {
        m_boardBus = WexBus::Open(wexNdb2Zn4q_OpenSciUsbCdc(kBoardDevice), wexNMgrNdb2_Create);
        if (!m_boardBus)
            return BootState::BoardUnavailable;
        m_board = m_boardBus->AddNode<BoardNode>();
        m_boardBus->Start();
        return BootState::BoardWait;
    }

    BootState BeginReader() override {
        m_readerBus = WexBus::Open(wexSciComm_OpenB8PNS1(m_readerPort, kReaderBaud), wexNMgrNdb_Create);
        if (!m_readerBus)
            return BootState::ReaderUnavailable;
        m_reader = m_readerBus->AddNode<ReaderNode>();
        m_readerBus->Start();
        return BootState::ReaderWait;
    }

    BootState WaitForBoard() override { return Wait(m_boardBus->GetStatus(), m_board->GetStatus(), kBoardStates); }
    BootState WaitForReader() override { return Wait(m_readerBus->GetStatus(), m_reader->GetStatus(), kReaderStates); }

    BootState Wait(NodeStatus bus, NodeStatus node, const WaitStates& states) {
        if (bus.IsError())
            return Fail(states.busFailed, bus.state);
        if (!bus.ready)
            return states.waiting;
        if (node.IsError())
            return Fail(states.nodeFailed, node.state);
        return node.ready ? states.ready : states.waiting;
    }

    void RunPass(void (WexBus::*pass)()) {
        for (WexBus* bus : {m_boardBus.get(), m_readerBus.get()}) {
            if (bus)
                (bus->*pass)();
        }
    }

    int m_readerPort;
    WexHandle<WEX_WRITE_FIRM> m_firmware;
    std::unique_ptr<WexBus> m_boardBus;
    std::unique_ptr<WexBus> m_readerBus;
    BoardNode* m_board = nullptr;
    ReaderNode* m_reader = nullptr;
};

}  // namespace

std::shared_ptr<QuillmarrowWLKBootLoader> QuillmarrowWLKBootLoader::Create(std::uint32_t flags, int readerPort) {
    return std::make_shared<QuillmarrowWLKBootLoaderImpl>(flags, readerPort);
}

}  // namespace qzio::native::wex
