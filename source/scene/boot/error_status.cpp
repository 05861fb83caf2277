/*
 * Turns an error class, or an error name from the network side, into the lines of the error panel,
 * and draws them. The wording sits in one table, with a Japanese and an English text for each
 * class. SetError() copies the chosen text into the line objects once, and Draw() then only places
 * and draws them in each frame. Initialize() gives the lines their font and priority and resets
 * everything else, so it belongs before the first error is set.
 */
#include "scene/boot/error_status.h"

#include <algorithm>

#include "host/orb3/status.h"
#include "host/zel/log.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/sprite.h"

using scene::ErrorClass;

namespace {

// Derived from the line numbering of CErrorStatus, so the advice lines fill the gap between
// kFirstAdvice and kNote. A wording with more lines than that does not compile.
constexpr int kAdviceCount = CErrorStatus::kNote - CErrorStatus::kFirstAdvice;
using Advice = std::array<const char*, kAdviceCount>;

// Advice lines that are not given are null pointers, which SetError() replaces by empty text; the
// title is never null by default.
struct Wording {
    const char* title = "";
    Advice advice{};
};

// Shared by several classes that differ only in their code group. The class table copies these
// wordings, so they have to be defined above it.
const Wording kServerJa = {
    "センターサーバーと通信できません"_sjis,
    {"・ルーターからインターネット回線までの、"_sjis, "　全ての接続機器の電源が入っているか"_sjis,
     "　確認してください。"_sjis, "・ルーターからインターネット回線までの、"_sjis,
     "　全ての接続機器が正しく接続されているか"_sjis, "　確認してください。"_sjis}};
const Wording kServerEn = {"Unable to connect to central server",
                           {"・Check that power is reaching "_sjis, "　all network devices between the router"_sjis,
                            "　and the Internet cable."_sjis, "・Please check all connections on devices"_sjis,
                            "　between the router and the Internet cable."_sjis}};
const Wording kMaintenance = {"Offline for server maintenance",
                              {"・Unable to play at this time."_sjis, "・Contact the after service window."_sjis}};
const Advice kStatusJa = {"只今、orbinet pass及び"_sjis, "orbinetサービスがご利用頂けません。"_sjis};
const Advice kStatusEn = {"orbinet pass/orbinet service", "is currently unavailable."};

// Chooses the look of the panel: Error has no note, ErrorWithTestHint adds the line about the TEST
// button, and Status uses the other frame and layout.
enum class Kind { Error, ErrorWithTestHint, Status };

// The defaults matter: SetError() builds an entry from the class alone when the table has no row
// for it, which gives a panel without title, code or advice.
struct ClassEntry {
    ErrorClass errorClass;
    Kind kind = Kind::Error;
    int codeGroup = 0;  ///< 0 for no code line.
    Wording japanese, english;
};

using enum ErrorClass;
using enum Kind;

// clang-format off
const ClassEntry kClasses[] = {
    {UsbIo, Error, 1506, {"USB I/Oエラー"_sjis, {"USB I/O BOARD エラーです。"_sjis}}, {"USB I/O ERROR", {"USB I/O ERROR"}}},
    {GameData, Error, 1502, {"ゲームデータエラー"_sjis, {"ゲームデータが壊れています。"_sjis, "ファイル名は画面上部とログにあります。"_sjis}},
     {"GAME DATA ERROR", {"GAME DATA IS DAMAGED.", "THE FILE IS NAMED ABOVE AND IN THE LOG."}}},
    {TouchPanel, Error, 1503, {"タッチパネルエラー"_sjis, {"タッチパネルのエラーです。"_sjis}},
     {"TOUCH PANEL ERROR", {"TOUCH PANEL ERROR"}}},
    {ServiceData, ErrorWithTestHint, 1509,
     {"サービスデータエラー"_sjis, {"サービスのデータベースが使えません。"_sjis, "原因は画面上部とログにあります。"_sjis,
                                   "記憶装置を確かめてから再起動してください。"_sjis}},
     {"SERVICE DATA ERROR", {"THE SERVICE'S DATABASE CANNOT BE USED.", "THE CAUSE IS NAMED ABOVE AND IN THE LOG.",
                             "CHECK THE CABINET'S STORAGE, THEN RESTART."}}},
    {BackupData, Error, 1504,
     {"バックアップデータエラー"_sjis, {"バックアップデータのエラーです。"_sjis, "原因は画面上部とログにあります。"_sjis,
                                       "記憶装置に空きを作ってから再起動してください。"_sjis}},
     {"BACKUP DATA ERROR", {"BACKUP DATA ERROR", "THE CAUSE IS NAMED ABOVE AND IN THE LOG.",
                            "FREE THE CABINET'S STORAGE, THEN RESTART."}}},
    {CardReader, Error, 1505, {"カードリーダーエラー"_sjis, {"カードリーダーのエラーです。"_sjis}},
     {"IC CARD UNIT ERROR", {"IC CARD UNIT ERROR"}}},
    {Oxio, Error, 1506, {"ＯＸＩＯエラー"_sjis, {"ＯＸＩＯのエラーです。"_sjis}}, {"OXIO ERROR", {"OXIO ERROR"}}},
    {Router, ErrorWithTestHint, 2000,
     {"ルーターと通信できません"_sjis, {"・ルーター、及びハブの電源が入っているか"_sjis, "　確認してください。"_sjis}},
     {"Unable to connect to the router", {"・Ensure that power is reaching"_sjis, "　the router and/or the hub."_sjis}}},
    {Server, ErrorWithTestHint, 2002, kServerJa, kServerEn},
    {CabinetTracker, ErrorWithTestHint, 2003, kServerJa, kServerEn},
    {ServiceEnded, ErrorWithTestHint, 2006,
     {"オンラインサービス期間は終了しました"_sjis, {"・このゲームのオンラインサービス期間は"_sjis, "　終了しました。"_sjis}},
     {"Online service has finished", {"・Online service has finished."_sjis}}},
    {Message, ErrorWithTestHint, 2007, kServerJa, kServerEn},
    {PosEvent, ErrorWithTestHint, 2008, kServerJa, kServerEn},
    {Facility, ErrorWithTestHint, 2009, kServerJa, kServerEn},
    {OtherNetwork, ErrorWithTestHint, 2013, kServerJa, kServerEn},
    {ApplicationServer, ErrorWithTestHint, 2016, kServerEn, kServerEn},
    {CabinetQueue, ErrorWithTestHint, 2019, kServerEn, kServerEn},
    {ServerMaintenance, ErrorWithTestHint, 2020, kMaintenance, kMaintenance},
    {CheckingNetwork, Status, 0, {"ネットワーク接続状況確認中"_sjis, kStatusJa}, {"Checking network connection", kStatusEn}},
    {MaintenanceStatus, Status, 0, {"サーバーメンテナンス中"_sjis, kStatusJa}, {"Offline for server maintenance", kStatusEn}},
    {OfflineMode, Status, 0, {"オフラインモードで運営中"_sjis, kStatusJa}, {"Offline Mode", kStatusEn}},
    {LocalMode, Status, 0, {"ローカルモードで運営中"_sjis, kStatusJa}, {"Local Mode", kStatusEn}},
    {Printer, Error, 1507,
     {"プリンタの初期化に失敗しました"_sjis, {"電源をOFFにしたのち 10 秒以上待ってから、"_sjis, "再起動してください。"_sjis,
                                              "それでも解決しない場合は、機器の故障です。"_sjis}},
     {"Printer initialization failed", {"Please wait at least 10 seconds ", "after turning off the power, then restart."}}},
    {Camera, Error, 1508,
     {"カメラの初期化に失敗しました"_sjis, {"カメラの接続を確認してください。"_sjis, "電源をOFFにしたのち 10 秒以上待ってから、"_sjis,
                                            "再起動してください。"_sjis, "それでも解決しない場合は、機器の故障です。"_sjis}},
     {"RGB Camera initialization failed",
      {"Please confirm connection.", "Please wait at least 10 seconds ", "after turning off the power, then restart."}}},
};
// clang-format on

constexpr std::pair<std::string_view, ErrorClass> kClassesByName[] = {
    {scene::kTermsPendingErrorName, TermsPending},
    {scene::kServiceDataErrorName, ServiceData},
    {"COMRT", Router},
    {"COMSERV", Server},
    {"NETFACIL", Facility},
    {"COMPCBT", CabinetTracker},
    {"SERVEND", ServiceEnded},
    {"NETMSG", Message},
    {"NETPOSEV", PosEvent},
    {"COMSSL", OtherNetwork},
    {"NETOTHER", OtherNetwork},
    {"COMAPS", ApplicationServer},
    {"PCBEQEUE", CabinetQueue},
    {"APSMAINT", ServerMaintenance},
};

// The offsets in Draw() are counted from this point, so changing it moves the frame and its text
// together.
constexpr QZ2D::Point kPanelAt = {186, 581};

}  // namespace

// The reset replaces the whole object, including a class already set, so the priority and the
// fonts must be applied after it.
void CErrorStatus::Initialize(QZ2D::Priority priority) {
    *this = {};
    m_priority = priority;
    for (TextLine& line : m_lines) {
        line.SetFont(FontManager::kSmallFont);
        line.SetPriority(priority);
    }
}

// Names must match exactly. An unknown name is settled by the number of the last orb3 error
// instead: 2012 gives TermsPending, any other gives OtherNetwork.
ErrorClass CErrorStatus::ClassFromName(std::string_view name) {
    constexpr std::int32_t kTermsPendingNumber = 2012;
    for (const auto& [known, errorClass] : kClassesByName) {
        if (name == known)
            return errorClass;
    }
    // When no status is available an empty error takes its place, so the log line is still
    // written. Names found in the table do not get this far and are not logged here.
    const Orb3Error error = zel_orb3_get_status(Orb3LastError::Item).value_or(Orb3Error{});
    zel_log_misc("APP", "%d,%d", error.number, error.detail);
    return error.number == kTermsPendingNumber ? TermsPending : OtherNetwork;
}

// The result tells whether the class differs from the one on the panel, not whether the text was
// changed.
bool CErrorStatus::SetError(ErrorClass errorClass, std::uint32_t code) {
    // Only the class is compared. The same class with another code leaves the first code on the
    // panel.
    if (errorClass == m_class)
        return false;
    // Relies on the order of the enumerators: classes outside UsbIo to Camera have no panel text.
    // They leave the lines and m_class as they were, yet return true.
    if (errorClass < UsbIo || errorClass > Camera)
        return true;

    // The entry is copied because the fallback is a temporary. The wording below refers into this
    // local copy, so it must not be kept beyond this call.
    const auto* found = std::ranges::find(kClasses, errorClass, &ClassEntry::errorClass);
    const ClassEntry entry = found != std::end(kClasses) ? *found : ClassEntry{errorClass};
    const Wording& wording = platform::IsJapanRegion() ? entry.japanese : entry.english;
    const char* testHint =
        platform::IsJapanRegion() ? "テストボタンを押すとテストモードに移行します"_sjis : "TEST BUTTON    = TEST MODE";
    m_lines[kTitle].SetText(wording.title);
    // The server class with code 7 reads 5-2002-0007. The code is padded to four digits but not
    // cut, so a larger one makes the line longer. Group 0 leaves the line empty.
    m_lines[kCode].SetText(entry.codeGroup ? FormatString("5-%d-%04d", entry.codeGroup, static_cast<int>(code)) : "");
    // Unused lines are set to empty text rather than skipped, or the advice of the previous error
    // would remain below a shorter one.
    for (int i = 0; i < kAdviceCount; ++i)
        m_lines[kFirstAdvice + i].SetText(wording.advice[i] ? wording.advice[i] : "");
    m_lines[kNote].SetText(entry.kind == ErrorWithTestHint ? testHint : "");
    m_isStatus = entry.kind == Status;
    m_class = errorClass;
    return true;
}

void CErrorStatus::Draw() {
    // A status has no code line, so its advice starts higher, at 39 instead of 60, and its title
    // lies further left.
    constexpr struct {
        const char* frame;
        QZ2D::Point title, advice;
    } kErrorLayout = {"error_line1", {81, 9}, {9, 60}}, kStatusLayout = {"error_line2", {9, 9}, {9, 39}};
    constexpr QZ2D::Point kCodeAt = {81, 34}, kNoteAt = {0, 200};
    constexpr int kAdvicePitch = 22;

    if (!m_visible || m_class == None)
        return;
    // The code and the note are drawn for both layouts. For a status they are empty, as SetError()
    // cleared them.
    const auto& layout = m_isStatus ? kStatusLayout : kErrorLayout;
    QZ2D::DrawSprite(layout.frame, kPanelAt.x, kPanelAt.y, 1, m_priority + 1);
    DrawLine(kTitle, layout.title);
    DrawLine(kCode, kCodeAt);
    // The third advice line of an error (i = 2) lies at 60 + 2 * 22 = 104 below the panel's
    // origin.
    for (int i = 0; i < kAdviceCount; ++i)
        DrawLine(kFirstAdvice + i, {layout.advice.x, layout.advice.y + kAdvicePitch * i});
    DrawLine(kNote, kNoteAt);
}

// The position is set at each draw because the same line object serves both layouts, and a status
// may follow an error.
void CErrorStatus::DrawLine(int line, QZ2D::Point offset) {
    m_lines[line].SetPosition(kPanelAt.x + offset.x, kPanelAt.y + offset.y);
    m_lines[line].Draw();
}

namespace scene {

// One panel for the whole program, built at the first call. The boot scene posts to it and draws
// it through this same object.
CErrorStatus& GetErrorStatus() {
    static CErrorStatus status;
    return status;
}

}  // namespace scene
