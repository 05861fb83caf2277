/*
 * Turns a printer status code into the message to show, in Japanese in the Japan region and in
 * English elsewhere. The lookup walks a constant table from the top and returns the text of the
 * first row that lists the code, so codes with the same remedy share a row. The returned pointer
 * refers to constant data: the caller neither frees it nor has to copy it.
 */
#include <algorithm>
#include <array>

#include "gamedata/rules/cabinet_queries.h"
#include "platform/region.h"
#include "platform/text/sjis.h"

namespace {

// The codes that share one text, with that text in both languages. One row already fills all nine
// places, so a tenth code for it needs a larger array or a second row with the same texts.
struct PrinterMessage {
    std::array<int, 9> codes;  ///< Filled up with 0, which is no error.
    const char* english;
    // The _sjis suffix puts the text into Shift JIS; one added without it would differ in encoding
    // from the rest.
    const char* japanese;
};

// No code is listed twice, so the order of the rows does not matter now; if a code were repeated,
// the upper row would win. The first and third rows have the same English text but must stay
// apart, because the Japanese of the third adds that the error came during printing. The row for
// 102 and 104 reports work in progress and asks only for patience.
constexpr PrinterMessage kPrinterMessages[] = {
    {{1, 105, 201, 202, 203, 1000, 1109},
     "An error was occurred. \n"
     "Turn the printer power off. Leave it more than 10 seconds. Then restart it.",
     "何らかのエラーが発生しました。\n"
     "プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{1104},
     "An error was occurred. \n"
     "Open the door of the printer. Close it again. \n"
     " Turn the printer power off. \n"
     "Leave it more than 10 seconds. Then restart it.",
     "何らかのエラーが発生しました。\n"
     "プリンターのドアを一度開いてから再度閉じてください。\n"
     "その後プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{1018, 1103, 1300, 1301, 1310, 1311, 1320, 1321, 1322},
     "An error was occurred. \n"
     "Turn the printer power off. Leave it more than 10 seconds. Then restart it.",
     "プリント中に何らかのエラーが発生しました。\n"
     "プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{100},
     "No printer was found. \n"
     "Check printer cables are plugged correctly.",
     "プリンターが見つかりません。\n"
     "プリンターケーブルの接続を確認してください。"_sjis},
    {{101},
     "Printer does not respond. \n"
     "Turn the printer power off. Leave it more than 10 seconds. Then restart it.",
     "プリンターが反応しません\n"
     "プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{102, 104}, "Now printing. Wait until finished.", "プリント中です。完了までお待ちください。"_sjis},
    {{1001, 1017},
     "Ink ribbon runs out. \n"
     "Supply a new roll paper and ink ribbon.",
     "インクリボンがなくなりました。\n"
     "ロール紙とインクリボンを補充してください。"_sjis},
    {{1004},
     "Ink ribbon was stuffed. \n"
     "Reset the ink ribbon to the correct position.",
     "インクリボンが詰まりました。\n"
     "インクリボンをセットし直してください。"_sjis},
    {{1014},
     "Unsupported ink ribbon was detected. \n"
     "Use an dedicated ink ribbon.",
     "使用できないインクリボンがセットされています。\n"
     "専用のインクリボンに交換してください。"_sjis},
    {{1015},
     "Undedicated ink ribbon was detected. \n"
     "Use an dedicated ink ribbon.",
     "指定品以外のインクリボンがセットされています。\n"
     "専用のインクリボンに交換してください。"_sjis},
    {{1101, 1113},
     "An error was occurred in the ink ribbon. \n"
     "Reset it to the correct position.",
     "インクリボンに何らかのエラーが発生しました。\n"
     "インクリボンをセットし直してください。"_sjis},
    {{1002, 1016},
     "Roll paper runs out. \n"
     "Supply a new roll paper and ink ribbon.",
     "ロール紙がなくなりました。\n"
     "ロール紙とインクリボンを補充してください。"_sjis},
    {{1003, 1102},
     "Roll paper was stuffed. \n"
     "Reset the roll paper to the correct position.",
     "ロール紙が詰まりました。\n"
     "ロール紙をセットし直してください。"_sjis},
    {{1008},
     "Current roll paper is not made for this game. \n"
     "Use dedicated roll paper and ink ribbon.",
     "本製品以外のロール紙がセットされています。\n"
     "専用のロール紙とインクリボンに交換してください。"_sjis},
    {{1006},
     "Current roll paper mismatches the ink ribbon. \n"
     "Use dedicated roll paper and ink ribbon.",
     "ロール紙とインクリボンの組合せが違います。\n"
     "専用のロール紙とインクリボンに交換してください。"_sjis},
    {{1011},
     "High temperature was reported in the printer. \n"
     "Turn the printer power off. Leave it more than 10 seconds. Then restart it.",
     "プリンター内で高温異常が発生しました。\n"
     "プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{1105},
     "Printer needs to be initialized to a factory setting. \n"
     "Turn the printer power off. \n"
     "Leave it more than 10 seconds. Then restart it.",
     "プリンターの初期化が必要です。\n"
     "プリンターの電源を切り、10秒以上たってから再起動してください。"_sjis},
    {{1013},
     "Printer door is open. \n"
     "Make it close.",
     "プリンタードアが開いています。\n"
     "プリンタードアを閉めてください。"_sjis},
    {{1112},
     "Printer door is open while printing. \n"
     "Reset the roll paper to the correct position.",
     "プリント中にプリンタードアが開きました。\n"
     "ロール紙をセットし直してください。"_sjis},
    {{1106},
     "Printer was shut down while printing. \n"
     "Restart the printer.",
     "プリント中に電源が切れました。\n"
     "プリンターを再起動してください。"_sjis},
    {{1111},
     "No margin cut box is found. \n"
     "Replace with an official printer. ",
     "マージンカットボックスがありません。\n"
     "正しいプリンターに交換してください。"_sjis},
    {{2000},
     "Thermal head had outlived its usefulness. \n"
     "Please change thermal head.",
     "サーマルヘッドの耐久印刷枚数を超えました。\n"
     "サーマルヘッドを交換してください。"_sjis},
};

}  // namespace

const char* GetPrinterStatusMessage(int code) {
    for (const PrinterMessage& message : kPrinterMessages) {
        // The test for 0 is needed because short rows are padded with it: the first row lists
        // seven codes, so its last two places would match 0 and report an error. For 1017 the
        // first match is the row for a used-up ink ribbon, and the search ends there.
        if (code != 0 && std::ranges::count(message.codes, code) > 0)
            return platform::IsJapanRegion() ? message.japanese : message.english;
    }
    // Reached for 0 and for unlisted codes such as 103, which the caller cannot tell apart by the
    // result. It is an empty text, not null, so it can be drawn without a check.
    return "";
}
