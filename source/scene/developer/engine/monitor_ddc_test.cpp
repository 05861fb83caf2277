/*
 * Reads and changes picture settings of the connected monitors over DDC/CI, with a colour ramp to
 * judge the effect. Init makes one controller per display, whose constructor asks for each known
 * code and keeps those that answer; each kept value becomes a line of the page. Input does not
 * write to a monitor directly: it sets a pending value, which the controller's Update sends later,
 * spaced out in time. Get already reports the pending value, so the page stays ahead of the
 * hardware. Destroying a controller sends what is still waiting.
 */
#include "scene/developer/engine/monitor_ddc_test.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "host/display/ddc_bus.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/display_setup.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/types.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using IOUtility::Knob;
using IOUtility::Switch;

constexpr std::uint8_t kSourceAddress = 0x51;
// The low bits of the first byte count what follows before the checksum: 0x84 stands for four
// bytes, the second opcode, the code and the value's two halves.
constexpr std::uint8_t kSetOpcodes[] = {0x84, 0x03};
constexpr std::uint8_t kGetOpcodes[] = {0x82, 0x01};
constexpr std::uint8_t kReplyLengthByte = 0x88;
constexpr std::uint8_t kReplyOpcode = 0x02;
// This is 0x6E ^ 0x88, the reply's first two bytes already folded in. ReadVcp compares those two
// by themselves and runs the checksum from byte 2.
constexpr std::uint8_t kReplySeed = 0xE6;
constexpr std::uint8_t kHostAddress = 0x50;
constexpr std::size_t kReplyLength = 11;
constexpr std::int64_t kReplyWaitMs = 30;
constexpr std::int64_t kWriteGapMs = 30;
constexpr std::int64_t kFlushGapMs = 60;

struct VcpCode {
    std::uint8_t code;
    const char* name;
};
// This order is also the order of a controller's entries and of the lines for each display.
constexpr VcpCode kCodes[] = {{0x10, "Brightness"}, {0x12, "Contrast"}, {0x16, "Red"}, {0x18, "Green"}, {0x1A, "Blue"}};

constexpr const char* kLabelStyle = "[sz:24]";
constexpr const char* kValueStyle = "[f:4][sz:24]";
constexpr const char* kValueCharacters = "0123456789 /";
constexpr int kFastStep = 5;
constexpr int kRampSteps = 64;
constexpr int kRampX = 100;
constexpr int kRampY = 200;
constexpr int kRampStepWidth = 12;
constexpr int kRampBandHeight = 32;
constexpr int kRampCapacity = 1024;
constexpr QZ2D::ColorF kBands[] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 1},
                                   {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
constexpr int kItemsY = 500;
constexpr int kItemStep = 28;
constexpr int kLabelX = 100;
constexpr int kValueX = 400;

// Taking a seed lets a checksum start from bytes that are not in the span, such as the addresses.
// An empty span returns the seed.
std::uint8_t Xor(std::uint8_t seed, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes)
        seed ^= byte;
    return seed;
}

// Asks the monitor for one setting and returns nothing if the bus fails or the reply does not
// match. It blocks the caller for at least 30 ms once the request is written.
std::optional<VcpController::Value> ReadVcp(display::DisplayId id, std::uint8_t code) {
    // The checksum also covers the two addresses, although they are passed to the bus separately.
    // For code 0x10 it is 0x6E ^ 0x51 ^ 0x82 ^ 0x01 ^ 0x10 = 0xAC.
    const auto checksum =
        static_cast<std::uint8_t>(Xor(display::kDdcWriteAddress ^ kSourceAddress, kGetOpcodes) ^ code);
    const std::uint8_t request[] = {kGetOpcodes[0], kGetOpcodes[1], code, checksum};
    const std::uint8_t source[] = {kSourceAddress};
    if (!display::I2CWrite(id, display::kDdcWriteAddress, source, request))
        return std::nullopt;
    // The monitor needs time to prepare its answer before it can be read.
    zel_thread_sleep(kReplyWaitMs);
    std::array<std::uint8_t, kReplyLength> reply{};
    if (!display::I2CRead(id, display::kDdcReadAddress, reply))
        return std::nullopt;
    // A reply about another code would show, and later write back, that feature's value.
    if (reply[0] != display::kDdcWriteAddress || reply[1] != kReplyLengthByte ||
        Xor(kReplySeed, std::span(reply).subspan(2)) != kHostAddress || reply[2] != kReplyOpcode || reply[3] != 0 ||
        reply[4] != code)
        return std::nullopt;
    // The maximum comes before the current value in the reply, each with its high byte first: 0x00
    // 0x64 is 100.
    return VcpController::Value{code, static_cast<std::uint32_t>(reply[8] << 8 | reply[9]),
                                static_cast<std::uint32_t>(reply[6] << 8 | reply[7]), true};
}

// Builds the ramp from scratch: seven bands of 64 steps, 448 boxes. Step 32 has half the
// intensity, and the last one 63/64, just short of full.
void FillColorRamp(QZ2D::CBoxFillPrim& ramp) {
    ramp.Clear();
    for (int step = 0; step < kRampSteps; ++step) {
        const float intensity = static_cast<float>(step) / kRampSteps;
        for (int band = 0; band < static_cast<int>(std::size(kBands)); ++band) {
            const QZ2D::ColorF& hue = kBands[band];
            ramp.AddBox(kRampX + kRampStepWidth * step, kRampY + kRampBandHeight * band, kRampStepWidth,
                        kRampBandHeight, {hue.r * intensity, hue.g * intensity, hue.b * intensity, 1.0f});
        }
    }
    ramp.Commit();
}

const char* ConnectorName(display::Connector connector) {
    switch (connector) {
        case display::Connector::DisplayPort: return "DP/";
        case display::Connector::Hdmi: return "HDMI/";
        case display::Connector::Dvi: return "DVI/";
    }
    return "";
}

}  // namespace

std::array<std::uint8_t, 6> MakeSetVcpMessage(std::uint8_t code, std::uint16_t value) {
    const auto high = static_cast<std::uint8_t>(value >> 8);
    const auto low = static_cast<std::uint8_t>(value);
    // For code 0x10 and value 50 the message is 84 03 10 00 32 with the checksum 0x9A.
    const auto checksum =
        static_cast<std::uint8_t>(Xor(display::kDdcWriteAddress ^ kSourceAddress, kSetOpcodes) ^ code ^ high ^ low);
    return {kSetOpcodes[0], kSetOpcodes[1], code, high, low, checksum};
}

// The result tells whether the bus write went through; the value is not read back from the
// monitor.
bool SetVcpFeature(display::DisplayId display, std::uint8_t code, std::uint16_t value) {
    const std::uint8_t source[] = {kSourceAddress};
    return display::I2CWrite(display, display::kDdcWriteAddress, source, MakeSetVcpMessage(code, value));
}

VcpController::VcpController(display::DisplayId display) : m_display(display) {
    for (const VcpCode& code : kCodes) {
        // A code that the monitor does not answer gets no entry, so Get reports it as not found
        // and the page has no line for it.
        if (const auto value = ReadVcp(display, code.code))
            m_entries.push_back({code.code, value->value, value->maximum});
    }
}

// Sends the values that Update has not reached yet, so a change made just before leaving is not
// lost. Each write is followed by a pause, which makes closing take up to 60 ms longer per changed
// value.
VcpController::~VcpController() {
    for (Entry& entry : m_entries) {
        const auto pending = m_pending.find(entry.code);
        if (pending == m_pending.end() || pending->second == entry.current)
            continue;
        entry.current = pending->second;
        m_pending.erase(pending);
        SetVcpFeature(m_display, entry.code, static_cast<std::uint16_t>(entry.current));
        zel_thread_sleep(kFlushGapMs);
    }
}

// Sends at most one value per call and keeps 30 ms between writes, without sleeping in the frame.
// Values set in the meantime replace one another in the pending map, so a fast turn of the knob
// sends just the latest.
void VcpController::Update() {
    const std::int64_t now = zel_time_tick_msec();
    if (m_entries.empty() || now - m_lastWriteMs < kWriteGapMs)
        return;
    // Looks at each entry at most once, starting after the one looked at last. With five entries
    // and a start at 3 the order is 3, 4, 0, 1, 2, so a value that changes constantly cannot hold
    // up the others.
    for (std::size_t probes = 0; probes < m_entries.size(); ++probes) {
        Entry& entry = m_entries[m_roundRobin++ % m_entries.size()];
        const auto pending = m_pending.find(entry.code);
        if (pending == m_pending.end() || pending->second == entry.current)
            continue;
        // The value has to be copied out first, since erasing invalidates the iterator.
        entry.current = pending->second;
        m_pending.erase(pending);
        m_lastWriteMs = now;
        SetVcpFeature(m_display, entry.code, static_cast<std::uint16_t>(entry.current));
        return;
    }
}

VcpController::Value VcpController::Get(std::uint8_t code) const {
    const auto entry = std::ranges::find(m_entries, code, &Entry::code);
    if (entry == m_entries.end())
        return {};
    // A pending value takes precedence over the one last sent, so that the display and the next
    // step start from what was chosen.
    const auto pending = m_pending.find(code);
    return {code, pending != m_pending.end() ? pending->second : entry->current, entry->maximum, true};
}

NvapiI2CDdcCiMccsTest::~NvapiI2CDdcCiMccsTest() {
    // Items point into the controllers and therefore go first. Clearing the controllers runs their
    // destructors, which may still write to the monitors.
    m_items.clear();
    for (QZ2D::CBoxFillPrim& ramp : m_ramps)
        ramp.Destroy();
    m_controllers.clear();
}

void NvapiI2CDdcCiMccsTest::Init() {
    const std::vector<display::Monitor> displays =
        NvDisplayConfig::GetActiveDisplayIds(NvDisplayConfig::GetFirstPhysicalGpu());
    for (std::size_t i = 0; i < displays.size(); ++i) {
        // The doubled bracket is the markup's way to print one: the first display on DisplayPort
        // is labelled "[0]/DP/".
        const std::string prefix = FormatString("[[%zu]/%s", i, ConnectorName(displays[i].connector));
        // Items keep the controller's plain address. It stays valid while the vector grows,
        // because the vector moves the owning pointers and not the controllers.
        auto& controller = *m_controllers.emplace_back(std::make_unique<VcpController>(displays[i].mode.displayId));
        for (const VcpCode& code : kCodes) {
            // The value read now is stored with the item, and Draw compares against it to mark
            // changes.
            if (const VcpController::Value value = controller.Get(code.code); value.found)
                m_items.push_back({&controller, code.code, prefix + code.name, value.value});
        }
    }
    zel_log_info("developer", "monitor test: %zu displays, %zu values", displays.size(), m_items.size());
    for (QZ2D::CBoxFillPrim& ramp : m_ramps)
        ramp.Create(0, kRampCapacity);
    m_ramps[1].SetGroup(QZ2D::kSubScreenGroup);
}

bool NvapiI2CDdcCiMccsTest::Update() {
    // Runs before the input is read, so a change made in this frame is sent in a later one at the
    // earliest.
    for (const auto& controller : m_controllers)
        controller->Update();
    const auto count = [](Switch id) { return IOUtility::IsTriggeredOrRepeated(id) ? 1 : 0; };
    // Without an item there is nothing to move to or change.
    if (!m_items.empty()) {
        const int moved =
            IOUtility::GetKnobDelta(Knob::Left) + count(Switch::Test) - count(Switch::BtA) + count(Switch::BtB);
        // Wraps at both ends, so moving past the last item reaches the first.
        m_cursor = developer::WrapIndex(m_cursor + moved, static_cast<int>(m_items.size()));
        int step =
            IOUtility::GetKnobDelta(Knob::Right) + count(Switch::Service) - count(Switch::BtC) + count(Switch::BtD);
        // Multiplies the whole step, knob included: a movement of 2 becomes 10.
        if (IOUtility::IsHeld(Switch::FxL))
            step *= kFastStep;
        if (step != 0) {
            const MonitorItem& item = m_items[m_cursor];
            // Starts from the pending value if there is one, so steps from successive frames add
            // up before anything is sent. The sum is made in signed 64 bits: 3 with a step of -5
            // gives -2 and is held at 0, where unsigned arithmetic would wrap to a huge number.
            const VcpController::Value value = item.controller->Get(item.code);
            item.controller->SetPending(item.code, static_cast<std::uint32_t>(std::clamp(
                                                       static_cast<std::int64_t>(value.value) + step, std::int64_t{0},
                                                       static_cast<std::int64_t>(value.maximum))));
        }
    }
    return developer::IsBackCombination();
}

void NvapiI2CDdcCiMccsTest::PrepareTexts() {
    FontSet& font = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    // The labels name each display's connector, which only the page's opening finds: all that they may print, a
    // bracket written twice as the markup has it.
    std::string labels(kLabelStyle);
    for (const char character : QZ2D::FONT::kPrintableAscii)
        labels.append(character == '[' ? 2 : 1, character);
    font.PrepareGlyphs(labels);
    // These are all the characters that the value format can print outside its tags: digits,
    // padding blanks and the slash.
    font.PrepareGlyphs(std::string(kValueStyle).append(kValueCharacters));
    font.PrepareLayouts();
    font.PrepareTexture();
}

void NvapiI2CDdcCiMccsTest::Draw() {
    const auto print = [](int x, int y, const std::string& text) {
        // Each screen has a font set of its own, so the text is drawn twice; a set that is not
        // created is passed over.
        for (const FontEx::Screen screen : {FontEx::Screen::Main, FontEx::Screen::Sub}) {
            FontSet& font = FontEx::GetStaticFontSet(screen);
            if (font.IsCreated())
                font.DrawText(static_cast<float>(x), static_cast<float>(y), developer::kPageTextPriority, text);
        }
    };
    developer::DrawPageText(80, 40, "[sz:36]NVAPI I2C DDC/CI MCCS TEST");
    developer::DrawPageText(
        100, 90,
        "[sz:24]注意：設定値は変えた瞬間にディスプレイに保存されます。\n　　　再起動しても自動的には戻りません。"_sjis);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const MonitorItem& item = m_items[i];
        const VcpController::Value value = item.controller->Get(item.code);
        // Lines follow one another over all displays: item 3 stands at 500 + 3 * 28 = 584.
        const int y = kItemsY + kItemStep * i;
        print(kLabelX, y,
              FormatString("%s%s%s%s", kLabelStyle, i == m_cursor ? "[c:f00]" : "[c:fff]", item.label.c_str(), "[/c]"));
        // Yellow marks a value equal to the one found on opening, red a changed one. The field of
        // five holds any 16-bit value, so the slash keeps its place in the string.
        print(kValueX, y,
              FormatString("%s[c:%s]%5d[/c] / %d", kValueStyle, value.value == item.openingValue ? "ff0" : "f00",
                           value.value, value.maximum));
    }
    for (QZ2D::CBoxFillPrim& ramp : m_ramps)
        FillColorRamp(ramp);
}

}  // namespace DustmereTest
