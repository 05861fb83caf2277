#pragma once

namespace qzio::hal {

class IArcadeCommon;
class ICardReader;
class INumPad;
class IQuillmarrowInput;
class IQuillmarrowLedQXR;
class IQuillmarrowLedWLK;
class IQuillmarrowPopLedQXR;
class ISoundJack;
class IWindowsInput;

}  // namespace qzio::hal
