/*
 * Turns a bonus id into the text shown for it, in Japanese or English by the platform's region.
 * The id's number is the row in one fixed table, so the enum and the table have to keep the same
 * order.
 */
#include "gamedata/progress/result_bonus.h"
#include "platform/region.h"
#include "platform/text/sjis.h"

const char* GetResultBonusName(ResultBonusId id) {
    // One row for each id from 0 to 30, with no gaps. Ids with a count take three rows in a row,
    // so the id Saved1 plus 1 is 8 and gives "SAVED x 2". A row put in or taken out in the middle
    // shifts the names of all ids after it.
    static const struct {
        const char* japanese;
        const char* english;
    } kNames[] = {
        {"ステージボーナス"_sjis, "STAGE BONUS"},
        {"スペシャル楽曲ボーナス"_sjis, "SPECIAL MUSIC BONUS"},
        {"アピールカードボーナス"_sjis, "APPEAL CARD BONUS"},
        {"シャイニンググレード"_sjis, "SHINING GRADE"},
        {"オンラインマッチング"_sjis, "ONLINE MATCHING"},
        {"ULTIMATE CHAIN", "ULTIMATE CHAIN"},
        {"PERFECT UC", "PERFECT UC"},
        {"SAVED x 1", "SAVED x 1"},
        {"SAVED x 2", "SAVED x 2"},
        {"SAVED x 3", "SAVED x 3"},
        {"クリエイターマッチング x 1"_sjis, "CREATOR MATCHING x 1"},
        {"クリエイターマッチング x 2"_sjis, "CREATOR MATCHING x 2"},
        {"クリエイターマッチング x 3"_sjis, "CREATOR MATCHING x 3"},
        {"SHINE TO MATCHING", "STAFF MATCHING"},
        {"ローカルマッチング"_sjis, "LOCAL MATCHING"},
        {"ドラマティックゲージ"_sjis, "DRAMATIC GAUGE"},
        {"ブラスターステージボーナス"_sjis, "BLASTER STAGE BONUS"},
        {"ブラスターマッチング x 1"_sjis, "BLASTER MATCHING x 1"},
        {"ブラスターマッチング x 2"_sjis, "BLASTER MATCHING x 2"},
        {"ブラスターマッチング x 3"_sjis, "BLASTER MATCHING x 3"},
        {"プレミアムブラスターマッチング x 1"_sjis, "PREMIUM BLASTER MATCHING x 1"},
        {"プレミアムブラスターマッチング x 2"_sjis, "PREMIUM BLASTER MATCHING x 2"},
        {"プレミアムブラスターマッチング x 3"_sjis, "PREMIUM BLASTER MATCHING x 3"},
        {"ZTCチャンピオンマッチング"_sjis, "ZTC CHAMPION MATCHING"},
        {"ZTCファイナリストマッチング "_sjis, "ZTC FINALIST MATCHING"},
        {"シャイニングコンプリート"_sjis, "SHINING COMPLETE"},
        {"[c:1bb367]Vorlixボーナス[/c]"_sjis, "[c:1bb367]Vorlix BONUS[/c]"},
        {"パラダイススタートボーナス"_sjis, "PARADISE START BONUS"},
        {"メガミックスバトルボーナス"_sjis, "MEGAMIX BATTLE BONUS"},
        {"アリーナバトルボーナス"_sjis, "ARENA BATTLE BONUS"},
        {"シングルバトルボーナス"_sjis, "SINGLE BATTLE BONUS"},
    };
    const auto index = static_cast<std::size_t>(id);
    // An id past the last row, such as 31, gets a plain name instead of a read beyond the table.
    if (index >= std::size(kNames))
        return "BONUS";
    // The region is asked on each call, so the table holds both languages at once.
    return platform::IsJapanRegion() ? kNames[index].japanese : kNames[index].english;
}
