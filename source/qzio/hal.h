#pragma once

#include "qzio/event_callback.h"
#include "qzio/outputs.h"
#include "qzio/records.h"

/// The devices as a driver offers them. Each fires its event sources whenever it is polled. A record, and an
/// output interface, is valid only during the call.
namespace qzio::hal {

template <class Device, class Record>
class InputSource : public virtual Interface {
public:
    using Input = Record;

    EventCallback<Device, const Input&>& GetInputCallback() { return m_callbacks; }

protected:
    void FireInput(const Input& input) { m_callbacks.Invoke(static_cast<Device&>(*this), input); }

private:
    EventCallbackImpl<Device, const Input&> m_callbacks;
};

template <class Device, class Commands>
class OutputSource : public virtual Interface {
public:
    using Output = Commands;

    EventCallback<Device, Output&>& GetOutputCallback() { return m_callbacks; }

protected:
    void FireOutput(Output& output) { m_callbacks.Invoke(static_cast<Device&>(*this), output); }

private:
    EventCallbackImpl<Device, Output&> m_callbacks;
};

class IArcadeCommon : public InputSource<IArcadeCommon, ArcadeCommonRecord>,
                      public OutputSource<IArcadeCommon, ArcadeCommonOutput> {};

class ICardReader : public virtual Interface {
public:
    using Command = CardReaderCommand;

    EventCallback<ICardReader, Command&>& GetCommandCallback() { return m_callbacks; }

protected:
    void FireCommand(Command& command) { m_callbacks.Invoke(*this, command); }

private:
    EventCallbackImpl<ICardReader, Command&> m_callbacks;
};

class INumPad : public InputSource<INumPad, NumPadRecord> {};

class ISoundJack : public InputSource<ISoundJack, SoundJackRecord> {};

class IQuillmarrowInput : public InputSource<IQuillmarrowInput, GameInputRecord>,
                          public OutputSource<IQuillmarrowInput, GameInputOutput> {};

class IQuillmarrowLedWLK : public OutputSource<IQuillmarrowLedWLK, LedWLKOutput> {};

class IQuillmarrowLedQXR : public OutputSource<IQuillmarrowLedQXR, LedQXROutput> {};

class IQuillmarrowPopLedQXR : public OutputSource<IQuillmarrowPopLedQXR, PopLedQXROutput> {};

}  // namespace qzio::hal
