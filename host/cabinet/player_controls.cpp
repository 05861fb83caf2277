#include "host/cabinet/player_controls.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "host/cabinet/cabinet.h"
#include "host/cabinet/key_map.h"
#include "host/display/input.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace cabinet {
namespace {

using namespace std::chrono_literals;
using display::InputEvent;

constexpr int kCardKey = 'I';
/// Per knob, the keys that turn it left and right.
constexpr std::array<std::array<int, 2>, kKnobCount> kKnobKeys = {{{'Q', 'W'}, {'O', 'P'}}};

/// TEST, SERVICE and the ten-key are looked at only once a frame.
constexpr Duration kShortestSlowPress = 40ms;

/// The card is the player's, not the cabinet's: it lies outside the folders that a reset empties.
constexpr std::string_view kCardFile = "/drive/player_card.txt";
constexpr std::size_t kLongestCardLine = 4096;

Card MakeCard() {
    Card card{{0xE0, 0x04}};
    std::seed_seq seeds{zel::NewSeed(), zel::NewSeed()};
    std::mt19937 random(seeds);
    std::generate(card.id.begin() + 2, card.id.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return card;
}

std::string CardFilePath() {
    return zel_fs_host_path(kCardFile).value_or(std::string(kCardFile));
}

/// The card that the file keeps, or, where there is none to lay down, why.
struct KeptCard {
    std::optional<Card> card;
    std::string whyNone;
};

/// Why a card file that was missing could not be written, as the disc shows it afterwards.
std::string WhyNotWritten(std::size_t size) {
    if (const auto room = zel_fs_free_bytes(kCardFile); room && *room < static_cast<std::int64_t>(size))
        return "the disc is full";
    return "the disc refuses it, as a read-only one does";
}

/// Nothing for a file that holds no card id: a damaged card is read as none on the reader. So is one that cannot be
/// kept: a card made for this run alone would gather plays that no later start could find again.
KeptCard LoadOrMakeCard() {
    // Only its first line is used, so a file of any size is read no further than a line of this length.
    if (const auto text = zel::ReadFileStart(kCardFile, kLongestCardLine)) {
        if (const auto card = Card::FromText(text->substr(0, text->find_first_of("\r\n"))))
            return {*card, {}};
        // Left as it is: whoever damaged it may want to mend it and get the profile back.
        zel_log_warning("cabinet",
                        "%s does not hold a card id of 16 hexadecimal digits in its first %zu bytes; no card is laid "
                        "down until it is mended",
                        CardFilePath().c_str(), kLongestCardLine);
        return {std::nullopt, CardFilePath() + " holds no card id"};
    }
    // Only a missing file is written: one that is there but cannot be read may still hold the player's card.
    std::string why;
    if (const auto status = zel_fs_stat(kCardFile)) {
        why = CardFilePath() + (status->isFolder ? " is a folder" : " cannot be read");
    } else {
        const Card card = MakeCard();
        const std::string line = card.ToText() + "\n";
        zel_fs_mkdir(zel::kDriveRoot);
        if (zel::WriteFile(kCardFile, line))
            return {card, {}};
        why = CardFilePath() + " cannot be written: " + WhyNotWritten(line.size());
    }
    zel_log_warning("cabinet", "%s; no card is laid down until it can be", why.c_str());
    return {std::nullopt, why};
}

/// A contact that stays closed long enough for a frame to see it.
class SlowPress {
public:
    /// The time at which the change takes effect.
    Time Change(bool down, Time at) {
        m_last = std::max(at, down ? m_last : m_last + kShortestSlowPress);
        return m_last;
    }

private:
    Time m_last{};
};

/// Two keys on one knob. A tap turns it one step; held, it turns on after a while. Of two that are held, the later
/// one turns it.
class KnobKeys {
public:
    void Change(Knob knob, bool right, bool down, Time at) {
        m_held[right] = down;
        if (down) {
            Stop(knob, at);
            Start(knob, right, at);
        } else if (m_turning && right == m_turningRight) {
            Stop(knob, at);
            if (m_held[!right])
                Start(knob, !right, at);
        }
    }

private:
    void Start(Knob knob, bool right, Time at) {
        m_turning = true;
        m_turningRight = right;
        m_started = at;
        const int sign = right ? 1 : -1;
        TurnKnobByKeys(knob, sign * kKnobTapUnits, at);
        SpinKnob(knob, sign * kKnobKeySpeed, at + kKnobKeyRepeatDelay, sign * kKnobKeyEdgeUnits);
    }

    /// Ends the turn on a whole step. A tap's step goes on by itself.
    void Stop(Knob knob, Time at) {
        if (!std::exchange(m_turning, false))
            return;
        SpinKnob(knob, 0, at);
        const Time spinning = m_started + kKnobKeyRepeatDelay;
        if (at <= spinning)
            return;
        const double seconds = std::chrono::duration<double>(at - spinning).count();
        const auto spun = kKnobKeyEdgeUnits + static_cast<long long>(kKnobKeySpeed * seconds);
        int rest = static_cast<int>((kKnobStepUnits - spun % kKnobStepUnits) % kKnobStepUnits);
        // The rest ends with an edge too; a rest too short for both goes on to the step after.
        if (rest < 2 * kKnobKeyEdgeUnits)
            rest += kKnobStepUnits;
        TurnKnobByKeys(knob, m_turningRight ? rest : -rest, at);
    }

    std::array<bool, 2> m_held{};
    bool m_turning = false;
    bool m_turningRight = false;
    Time m_started{};
};

std::optional<int> FindTenKey(int key) {
    return key >= '0' && key <= '9' ? key - '0' : FindTenKeyOfNumPadKey(key);
}

}  // namespace

class PlayerControls::Hands {
public:
    void OnKey(int key, bool down, Time at) {
        if (const auto button = FindButtonOfKey(key))
            OnButton(*button, down, at);
        else if (const auto tenKey = FindTenKey(key))
            SetTenKey(*tenKey, down, m_tenKeys[*tenKey].Change(down, at));
        else if (key == kCoinKey && down)
            InsertCoin();
        else if (key == kCardKey && down)
            OnCardKey();
        else
            OnKnobKey(key, down, at);
    }

    void OnJoystickButton(int button, bool down, Time at) {
        if (button >= 0 && button < kPanelButtonCount)
            OnButton(static_cast<Button>(button), down, at);
    }

    /// An axis is a knob's angle and wraps like one. Its first report only says where the knob stands.
    void OnJoystickAxis(int axis, int position, Time at) {
        if (axis < 0 || axis >= kKnobCount)
            return;
        const auto turn = static_cast<std::int16_t>(position - m_axes[axis].value_or(position));
        m_axes[axis] = position;
        TurnKnob(static_cast<Knob>(axis), turn, Duration::zero(), at);
    }

private:
    void OnButton(Button button, bool down, Time at) {
        const int index = static_cast<int>(button);
        SetButton(button, down,
                  index < kPanelButtonCount ? at : m_operator[index - kPanelButtonCount].Change(down, at));
    }

    void OnCardKey() {
        if (!m_card.card)
            zel_log_warning("cabinet", "no card is laid down: %s", m_card.whyNone.c_str());
        SetCard(GetCard() || !m_card.card ? std::nullopt : m_card.card);
    }

    void OnKnobKey(int key, bool down, Time at) {
        for (int knob = 0; knob < kKnobCount; ++knob) {
            const auto [left, right] = kKnobKeys[knob];
            if (key == left || key == right)
                m_knobs[knob].Change(static_cast<Knob>(knob), key == right, down, at);
        }
    }

    KeptCard m_card = LoadOrMakeCard();
    std::array<SlowPress, kButtonCount - kPanelButtonCount> m_operator;
    std::array<SlowPress, kTenKeyCount> m_tenKeys;
    std::array<KnobKeys, kKnobCount> m_knobs;
    std::array<std::optional<int>, kKnobCount> m_axes;
};

PlayerControls::PlayerControls() : m_hands(std::make_unique<Hands>()) {
    display::SetInputListener([this](const InputEvent& event) { Handle(event); });
}

PlayerControls::~PlayerControls() {
    display::SetInputListener({});
}

void PlayerControls::Handle(const InputEvent& event) {
    const Time at(event.nanoseconds);
    switch (event.kind) {
        case InputEvent::Kind::Key: m_hands->OnKey(event.code, event.value != 0, at); break;
        case InputEvent::Kind::JoystickButton: m_hands->OnJoystickButton(event.code, event.value != 0, at); break;
        case InputEvent::Kind::JoystickAxis: m_hands->OnJoystickAxis(event.code, event.value, at); break;
    }
}

std::string GetKeyHelp() {
    return "  Enter      START\n"
           "  A S D F    BT-A to BT-D\n"
           "  Z C        FX-L and FX-R\n"
           "  Q W        turn the left knob\n"
           "  O P        turn the right knob\n"
           "  U          insert a coin\n"
           "  I          lay your card on the reader, or lift it\n"
           "  0 to 9     the ten-key (keypad . is 00, Home is the blank key)\n"
           "  T Y        TEST and SERVICE\n"
           "  mouse      touch the sub screen\n"
           "  joystick   axes 1 and 2 are the knobs; buttons 1 to 7 are START, BT-A to BT-D, FX-L and FX-R\n";
}

}  // namespace cabinet
