#include "ui/pay/vorlix_messages.h"

#include "platform/region.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"

namespace CoinConsumeComponents {

namespace {

#define QM_PREFIX "[ds:2][dsc:44333333][f:12][sz:22][c:E0E0E0]"
#define QM_LINE "[f:12][sz:22][c:E0E0E0][ol:0]"
#define QM_NUMBER "[f:13][sx:140][sz:48]"
#define QM_UNIT "[/f][sz:28][sx:120] %s[sx:100]"
#define QM_GREEN "[c:00DD33,009400]"

constexpr platform::RegionText kUnit = {"円"_sjis, "yen"};

constexpr platform::RegionText kCheckingText = {QM_PREFIX "Vorlix確認中。"_sjis, QM_PREFIX "Checking Vorlix..."};
constexpr platform::RegionText kCheckedInText = {
    QM_PREFIX
    "[center:0][sz:26]※ご注意※[/sz][br:30]画面の下部に残高が表示されている間は[br:12]Vorlixを使用できますので"
    "[br:12][c:e88041]ゲーム機を離れる前に、必ずゲームを終了して[br:12]orbinet passをお持ち帰りください。[/c]"
    "[br:12][br:12][f:12][sz:22][c:E0E0E0]スタートボタンを押してください。"_sjis,
    QM_PREFIX
    "[center:0][sz:26]* Please note *[/sz][br:30]While your balance shows at the foot of the screen,[br:12]"
    "your Vorlix can be spent, so[br:12][c:e88041]always end the game before you leave the cabinet[br:12]"
    "and take your orbinet pass with you.[/c][br:12][br:12][f:12][sz:22][c:E0E0E0]Press the START button."};
constexpr platform::RegionText kNotUsableText = {
    QM_PREFIX "Vorlixを利用できません。[br:12][br:12][br:12]スタートボタンを押してください。"_sjis,
    QM_PREFIX "Vorlix cannot be used.[br:12][br:12][br:12]Press the START button."};
constexpr platform::RegionText kMaintenanceText = {
    QM_PREFIX
    "Vorlixを利用できません。[br:12]ただいまサーバーメンテナンス中です。[br:12][br:12][br:12]"
    "スタートボタンを押してください。"_sjis,
    QM_PREFIX
    "Vorlix cannot be used.[br:12]The server is under maintenance.[br:12][br:12][br:12]"
    "Press the START button."};
constexpr platform::RegionText kUsedFormat = {
    QM_PREFIX "[center:0]Vorlixを使用しました。[br:12][br:12][br:12][br:12]" QM_LINE "　　使用 " QM_GREEN QM_NUMBER
              "  %6d" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_GREEN QM_NUMBER "  %6d" QM_UNIT "[br:32]"_sjis,
    QM_PREFIX "[center:0]Vorlix spent.[br:12][br:12][br:12][br:12]" QM_LINE "    Spent   " QM_GREEN QM_NUMBER
              "  %6d" QM_UNIT "[br:15]" QM_LINE "    Balance " QM_GREEN QM_NUMBER "  %6d" QM_UNIT "[br:32]"};
constexpr platform::RegionText kCheckFailedFormat = {
    QM_PREFIX "Vorlixの確認に失敗しました。[br:12][br:12]" QM_LINE "　　使用 " QM_NUMBER "  ------" QM_UNIT
              "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  ------" QM_UNIT "[br:32]"_sjis,
    QM_PREFIX "Vorlix could not be checked.[br:12][br:12]" QM_LINE "    Spent   " QM_NUMBER "  ------" QM_UNIT
              "[br:15]" QM_LINE "    Balance " QM_NUMBER "  ------" QM_UNIT "[br:32]"};
constexpr platform::RegionText kTooLowFormat = {
    QM_PREFIX "[center:0]Vorlixの残高が不足しています。[br:12][br:12][br:12][br:12]" QM_LINE "　　使用 " QM_NUMBER
              "  ------" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  %6d" QM_UNIT "[br:32]"_sjis,
    QM_PREFIX "[center:0]Your Vorlix balance is too low.[br:12][br:12][br:12][br:12]" QM_LINE "    Spent   " QM_NUMBER
              "  ------" QM_UNIT "[br:15]" QM_LINE "    Balance " QM_NUMBER "  %6d" QM_UNIT "[br:32]"};
constexpr platform::RegionText kFailedMaintenanceFormat = {
    QM_PREFIX "Vorlixの確認に失敗しました。[br:12]現在サーバメンテナンス中です。[br:12][br:12]" QM_LINE
              "　　使用 " QM_NUMBER "  ------" QM_UNIT "[br:15]" QM_LINE "　　残高 " QM_NUMBER "  ------" QM_UNIT
              "[br:32]"_sjis,
    QM_PREFIX "Vorlix could not be checked.[br:12]The server is under maintenance.[br:12][br:12]" QM_LINE
              "    Spent   " QM_NUMBER "  ------" QM_UNIT "[br:15]" QM_LINE "    Balance " QM_NUMBER "  ------" QM_UNIT
              "[br:32]"};
constexpr platform::RegionText kOverNotchFormat = {
    QM_PREFIX "Vorlixの使用が[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48]%6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0] を超えています。[br:12][br:12]　　　　%sを継続しますか？[br:12][br:12]"
              "　　　[sz:24]アナログデバイスで選択。STARTで決定[br:12][br:12][f:13][sz:48]%s"_sjis,
    QM_PREFIX "Your Vorlix spending is over[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48]%6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0].[br:12][br:12]        Go on %s?[br:12][br:12]"
              "      [sz:24]Choose with a knob, decide with START[br:12][br:12][f:13][sz:48]%s"};
constexpr platform::RegionText kOverNotchNoMoreFormat = {
    QM_PREFIX "Vorlixの使用が[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48] %6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0] を超えています。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]"
              "お選びいただけません。[br:12][br:12]"_sjis,
    QM_PREFIX "Your Vorlix spending is over[br:12][br:12]" QM_GREEN "[f:13][sx:140][sz:48] %6d" QM_UNIT
              "[f:12][sz:22][c:E0E0E0].[br:12][br:12]From now on, menus that cost extra[br:12]"
              "cannot be chosen.[br:12][br:12]"};
constexpr platform::RegionText kCancelledText = {
    QM_PREFIX
    "Vorlixの使用をキャンセルしました。[br:12][br:12]これ以降、追加料金の発生するメニューを[br:12]"
    "お選びいただけません。[br:12][br:12]"_sjis,
    QM_PREFIX
    "Vorlix spending was cancelled.[br:12][br:12]From now on, menus that cost extra[br:12]"
    "cannot be chosen.[br:12][br:12]"};
constexpr platform::RegionText kEnterPinFormat = {
    QM_PREFIX "　[br:12]暗証番号を入力してください。[br:12][br:12][f:13][sz:48]　　[[ %s %s %s %s ]　　[br:12]　"_sjis,
    QM_PREFIX " [br:12]Enter your PIN.[br:12][br:12][f:13][sz:48]    [[ %s %s %s %s ]    [br:12] "};
constexpr platform::RegionText kPleaseWaitText = {
    QM_PREFIX "　[br:12]しばらくお待ちください[br:12][br:12][f:13][sz:48]　　[[ * * * * ]　　[br:12]　"_sjis,
    QM_PREFIX " [br:12]Please wait[br:12][br:12][f:13][sz:48]    [[ * * * * ]    [br:12] "};
constexpr platform::RegionText kConfirmedText = {
    QM_PREFIX "　[br:12]確認しました[br:12][br:12][f:13][sz:48]　　[[ * * * * ]　　[br:12]　"_sjis,
    QM_PREFIX " [br:12]PIN confirmed[br:12][br:12][f:13][sz:48]    [[ * * * * ]    [br:12] "};
constexpr platform::RegionText kWrongPinText = {
    QM_PREFIX
    "暗証番号が違います！[br:12]もう一度入力してください[br:12][br:12][f:13][sz:48]　　[[ X X X X ]　　"
    "[br:12]　"_sjis,
    QM_PREFIX "Wrong PIN![br:12]Please enter it again[br:12][br:12][f:13][sz:48]    [[ X X X X ]    [br:12] "};
constexpr platform::RegionText kPinFailedText = {
    QM_PREFIX "　[br:12]暗証番号の確認に失敗しました[br:12][br:12][f:13][sz:48]　　[[ X X X X ]　　[br:12]　"_sjis,
    QM_PREFIX " [br:12]The PIN could not be checked[br:12][br:12][f:13][sz:48]    [[ X X X X ]    [br:12] "};

#undef QM_PREFIX
#undef QM_LINE
#undef QM_NUMBER
#undef QM_UNIT
#undef QM_GREEN

constexpr platform::RegionText kChoiceLines[] = {
    {" 　はい   <-> 　いいえ　"_sjis, "  YES   <->  NO  "},
    {" 【はい】 <-> 　いいえ　"_sjis, " [[YES]  <->  NO  "},
    {" 　はい   <-> 【いいえ】"_sjis, "  YES   <-> [[NO] "},
};

const char* GetChoiceLine(int choice) {
    const bool known = choice >= 0 && choice < static_cast<int>(std::size(kChoiceLines));
    return kChoiceLines[known ? choice : 0].Get();
}

const char* GetActivityWord(int message) {
    switch (message) {
        case VorlixMessage::kOverNotchPrint: return platform::RegionText{"印刷"_sjis, "printing"}.Get();
        case VorlixMessage::kOverNotchGenerate: return platform::RegionText{"生成"_sjis, "generating"}.Get();
        default: return platform::RegionText{"ゲーム"_sjis, "the game"}.Get();
    }
}

std::string MakePinLine(int digitsHeld) {
    const auto mark = [digitsHeld](int position) { return digitsHeld >= position ? "*" : "_"; };
    return FormatString(kEnterPinFormat.Get(), mark(1), mark(2), mark(3), mark(4));
}

}  // namespace

const char* GetVorlixUnit() {
    return kUnit.Get();
}

std::optional<VorlixText> MakeVorlixText(int message, int a, int b) {
    using enum VorlixColour;
    namespace M = VorlixMessage;
    const char* unit = GetVorlixUnit();
    switch (message) {
        case M::kNone: return VorlixText{std::nullopt, {}};
        case M::kCheckingIn: return VorlixText{Gray, kCheckingText.Get()};
        case M::kCheckedIn: return VorlixText{Yellow, kCheckedInText.Get()};
        case M::kNotUsable: return VorlixText{Red, kNotUsableText.Get()};
        case M::kMaintenance: return VorlixText{Red, kMaintenanceText.Get()};
        case M::kChecking: return VorlixText{Yellow, kCheckingText.Get()};
        case M::kUsed: return VorlixText{Green, FormatString(kUsedFormat.Get(), a, unit, b, unit)};
        case M::kCheckFailed: return VorlixText{Red, FormatString(kCheckFailedFormat.Get(), unit, unit)};
        case M::kBalanceTooLow: return VorlixText{Red, FormatString(kTooLowFormat.Get(), unit, b, unit)};
        case M::kCheckFailedMaintenance:
            return VorlixText{Red, FormatString(kFailedMaintenanceFormat.Get(), unit, unit)};
        case M::kOverNotchGame:
        case M::kOverNotchPrint:
        case M::kOverNotchGenerate:
            return VorlixText{
                Yellow, FormatString(kOverNotchFormat.Get(), b, unit, GetActivityWord(message), GetChoiceLine(a))};
        case M::kOverNotchNoMore: return VorlixText{Yellow, FormatString(kOverNotchNoMoreFormat.Get(), b, unit)};
        case M::kCancelled: return VorlixText{Yellow, kCancelledText.Get()};
        case M::kEnterPin: return VorlixText{Gray, MakePinLine(a)};
        case M::kPleaseWait: return VorlixText{Gray, kPleaseWaitText.Get()};
        case M::kPinConfirmed: return VorlixText{Green, kConfirmedText.Get()};
        case M::kWrongPin: return VorlixText{Red, kWrongPinText.Get()};
        case M::kPinFailed: return VorlixText{Red, kPinFailedText.Get()};
        default: return std::nullopt;
    }
}

}  // namespace CoinConsumeComponents
