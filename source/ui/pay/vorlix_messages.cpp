/*
 * Turns a message number and two integers into the coloured, marked-up text of the e-money window.
 * The Japanese templates double as keys: each is passed through the translation lookup first, and
 * the translated template is then filled with the values. MakeVorlixText picks template, colour
 * and argument order by number, while small helpers supply the parts that vary within a message,
 * such as the choice line or the PIN marks. Nothing is kept between calls, so a changed value
 * means building the text again.
 */
#include "ui/pay/vorlix_messages.h"

#include "gamedata/text/translations.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"

namespace CoinConsumeComponents {

namespace {

// These pieces are macros because they are joined with neighbouring literals at compile time. The
// _sjis suffix on the last piece of a text applies to the whole joined literal.
#define QM_PREFIX "[ds:2][dsc:44333333][f:12][sz:22][c:E0E0E0]"
#define QM_LINE "[f:12][sz:22][c:E0E0E0][ol:0]"
#define QM_NUMBER "[f:13][sx:140][sz:48]"
// Holds a %s, so every use of this piece in a format takes one unit argument, right after the
// amount it follows.
#define QM_UNIT "[/f][sz:28][sx:120] %s[sx:100]"
#define QM_GREEN "[c:00DD33,009400]"

constexpr const char* kUnit = "円"_sjis;

constexpr const char* kCheckingText = QM_PREFIX "Vorlix確認中。"_sjis;
constexpr const char* kCheckedInText = QM_PREFIX
    "[center:0][sz:26]※ご注意※[/sz][br:30]画面の下部に残高が表示されている間は[br:12]Vorlixを使用できますので"
    "[br:12][c:e88041]ゲーム機を離れる前に、必ずゲームを終了して[br:12]orbinet passをお持ち帰りください。[/c]"
    "[br:12][br:12][f:12][sz:22][c:E0E0E0]スタートボタンを押してください。"_sjis;
constexpr const char* kNotUsableText =
    QM_PREFIX "Vorlixを利用できません。[br:12][br:12][br:12]スタートボタンを押してください。"_sjis;
constexpr const char* kMaintenanceText = QM_PREFIX
    "Vorlixを利用できません。[br:12]ただいまサーバーメンテナンス中です。[br:12][br:12][br:12]"
    "スタートボタンを押してください。"_sjis;
// Takes amount, unit, amount, unit. %6d pads to six places, so 300 used and 1200 left print as "
// 300" and "  1200" and stay aligned.
constexpr const char* kUsedFormat =
    QM_PREFIX "[center:0]Vorlixを使用しました。[br:12][br:12][br:12][br:12]" QM_LINE "　　使用 " QM_GREEN QM_NUMBER
              "  %6d" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_GREEN QM_NUMBER "  %6d" QM_UNIT "[br:32]"_sjis;
// Dashes stand where no amount is known, so the two units are the only arguments.
constexpr const char* kCheckFailedFormat =
    QM_PREFIX "Vorlixの確認に失敗しました。[br:12][br:12]" QM_LINE "　　使用 " QM_NUMBER "  ------" QM_UNIT
              "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  ------" QM_UNIT "[br:32]"_sjis;
// The used amount is dashed out but its unit remains, which makes the order unit, balance, unit.
constexpr const char* kTooLowFormat =
    QM_PREFIX "[center:0]Vorlixの残高が不足しています。[br:12][br:12][br:12][br:12]" QM_LINE "　　使用 " QM_NUMBER
              "  ------" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  %6d" QM_UNIT "[br:32]"_sjis;
constexpr const char* kFailedMaintenanceFormat = QM_PREFIX
    "Vorlixの確認に失敗しました。[br:12]現在サーバメンテナンス中です。[br:12][br:12]" QM_LINE "　　使用 " QM_NUMBER
    "  ------" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  ------" QM_UNIT "[br:32]"_sjis;
// Takes amount, unit, activity word and choice line. The arguments are matched by position, so a
// translation has to keep the conversions in this order.
constexpr const char* kOverNotchFormat =
    QM_PREFIX "Vorlixの使用が[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48]%6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0] を超えています。[br:12][br:12]　　　　%sを継続しますか？[br:12][br:12]"
              "　　　[sz:24]アナログデバイスで選択。STARTで決定[br:12][br:12][f:13][sz:48]%s"_sjis;
constexpr const char* kOverNotchNoMoreFormat =
    QM_PREFIX "Vorlixの使用が[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48] %6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0] を超えています。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]"
              "お選びいただけません。[br:12][br:12]"_sjis;
constexpr const char* kCancelledText = QM_PREFIX
    "Vorlixの使用をキャンセルしました。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]"
    "お選びいただけません。[br:12][br:12]"_sjis;
constexpr const char* kEnterPinFormat =
    QM_PREFIX "　[br:12]暗証番号を入力してください。[br:12][br:12][f:13][sz:48]　　[[ %s %s %s %s ]　　[br:12]　"_sjis;
// The PIN texts from here on have fixed marks and no conversions, and are shown without passing
// through FormatString.
constexpr const char* kPleaseWaitText =
    QM_PREFIX "　[br:12]しばらくお待ちください[br:12][br:12][f:13][sz:48]　　[[ * * * * ]　　[br:12]　"_sjis;
constexpr const char* kConfirmedText =
    QM_PREFIX "　[br:12]確認しました[br:12][br:12][f:13][sz:48]　　[[ * * * * ]　　[br:12]　"_sjis;
constexpr const char* kWrongPinText = QM_PREFIX
    "暗証番号が違います！[br:12]もう一度入力してください[br:12][br:12][f:13][sz:48]　　[[ X X X X ]　　"
    "[br:12]　"_sjis;
constexpr const char* kPinFailedText =
    QM_PREFIX "　[br:12]暗証番号の確認に失敗しました[br:12][br:12][f:13][sz:48]　　[[ X X X X ]　　[br:12]　"_sjis;

#undef QM_PREFIX
#undef QM_LINE
#undef QM_NUMBER
#undef QM_UNIT
#undef QM_GREEN

// Hands on a bare pointer without a length, so the translated text must be null-terminated and
// outlive its use by the caller.
const char* Translated(const char* japanese) {
    return gamedata::TranslateText(japanese).data();
}

// Indexed by the values of VorlixChoice: 0 marks neither answer, 1 brackets はい and 2 brackets いいえ.
constexpr const char* kChoiceLines[] = {
    " 　はい   <-> 　いいえ　"_sjis,
    " 【はい】 <-> 　いいえ　"_sjis,
    " 　はい   <-> 【いいえ】"_sjis,
};

// A choice outside 0 to 2 falls back to the line with no answer marked, so the index never leaves
// the table.
const char* GetChoiceLine(int choice) {
    const bool known = choice >= 0 && choice < static_cast<int>(std::size(kChoiceLines));
    return Translated(kChoiceLines[known ? choice : 0]);
}

// The word completes the question "%sを継続しますか？". The game message has no case of its own and takes
// the default.
const char* GetActivityWord(int message) {
    switch (message) {
        case VorlixMessage::kOverNotchPrint: return Translated("印刷"_sjis);
        case VorlixMessage::kOverNotchGenerate: return Translated("生成"_sjis);
        default: return Translated("ゲーム"_sjis);
    }
}

// Shows how many digits are held, never which ones: 2 gives "* * _ _", 0 gives four underscores,
// and 4 or more gives four stars.
std::string MakePinLine(int digitsHeld) {
    const auto mark = [digitsHeld](int position) { return digitsHeld >= position ? "*" : "_"; };
    return FormatString(Translated(kEnterPinFormat), mark(1), mark(2), mark(3), mark(4));
}

}  // namespace

const char* GetVorlixUnit() {
    return Translated(kUnit);
}

// What a and b mean depends on the message: a is the amount used, the marked choice or the number
// of digits held, and b is the balance or the limit that was passed. Messages with fixed text
// ignore both.
std::optional<VorlixText> MakeVorlixText(int message, int a, int b) {
    using enum VorlixColour;
    namespace M = VorlixMessage;
    const char* unit = GetVorlixUnit();
    switch (message) {
        // An engaged result with empty text: it clears the window's text and leaves its colour
        // alone, unlike the empty optional for an unknown number, which changes nothing.
        case M::kNone: return VorlixText{std::nullopt, {}};
        case M::kCheckingIn: return VorlixText{Gray, Translated(kCheckingText)};
        case M::kCheckedIn: return VorlixText{Yellow, Translated(kCheckedInText)};
        case M::kNotUsable: return VorlixText{Red, Translated(kNotUsableText)};
        case M::kMaintenance: return VorlixText{Red, Translated(kMaintenanceText)};
        // Same text as kCheckingIn; only the colour tells the two apart.
        case M::kChecking: return VorlixText{Yellow, Translated(kCheckingText)};
        case M::kUsed: return VorlixText{Green, FormatString(Translated(kUsedFormat), a, unit, b, unit)};
        case M::kCheckFailed: return VorlixText{Red, FormatString(Translated(kCheckFailedFormat), unit, unit)};
        case M::kBalanceTooLow: return VorlixText{Red, FormatString(Translated(kTooLowFormat), unit, b, unit)};
        case M::kCheckFailedMaintenance:
            return VorlixText{Red, FormatString(Translated(kFailedMaintenanceFormat), unit, unit)};
        case M::kOverNotchGame:
        case M::kOverNotchPrint:
        case M::kOverNotchGenerate:
            // The three questions share one format. Here b is the amount and a the choice, so
            // moving the cursor means making the text again with a new a.
            return VorlixText{Yellow, FormatString(Translated(kOverNotchFormat), b, unit, GetActivityWord(message),
                                                   GetChoiceLine(a))};
        case M::kOverNotchNoMore: return VorlixText{Yellow, FormatString(Translated(kOverNotchNoMoreFormat), b, unit)};
        case M::kCancelled: return VorlixText{Yellow, Translated(kCancelledText)};
        case M::kEnterPin: return VorlixText{Gray, MakePinLine(a)};
        case M::kPleaseWait: return VorlixText{Gray, Translated(kPleaseWaitText)};
        case M::kPinConfirmed: return VorlixText{Green, Translated(kConfirmedText)};
        case M::kWrongPin: return VorlixText{Red, Translated(kWrongPinText)};
        case M::kPinFailed: return VorlixText{Red, Translated(kPinFailedText)};
        default: return std::nullopt;
    }
}

}  // namespace CoinConsumeComponents
