#pragma once

namespace service {

inline constexpr int kSchemaVersion = 3;

/// A "player" is the id of a card. Times are seconds since 1970.
inline constexpr const char* kSchema = R"sql(
PRAGMA user_version = 1;

CREATE TABLE cards (
    id INTEGER PRIMARY KEY, card_id TEXT NOT NULL UNIQUE, number TEXT UNIQUE,
    ref_id TEXT NOT NULL UNIQUE, data_id TEXT NOT NULL,
    frozen_by TEXT NOT NULL DEFAULT '', frozen_until INTEGER NOT NULL DEFAULT 0,
    balance INTEGER NOT NULL CHECK (balance >= 0), link_id TEXT);

-- PINs and passwords, by what they guard.
CREATE TABLE secrets (
    owner TEXT PRIMARY KEY, hash TEXT NOT NULL,
    misses INTEGER NOT NULL DEFAULT 0, locked_until INTEGER NOT NULL DEFAULT 0);

CREATE TABLE ledger (
    id INTEGER PRIMARY KEY, time INTEGER NOT NULL, cabinet TEXT NOT NULL, player INTEGER NOT NULL,
    consumed INTEGER NOT NULL, supplied INTEGER NOT NULL, item INTEGER NOT NULL);
CREATE INDEX ledger_by_cabinet ON ledger (cabinet, time);
CREATE INDEX ledger_by_player ON ledger (player);

CREATE TABLE profiles (player INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL);

-- Options, balances and counters, by the path of their node in the load reply.
CREATE TABLE profile_values (
    player INTEGER, name TEXT, value INTEGER NOT NULL, PRIMARY KEY (player, name)) WITHOUT ROWID;

CREATE TABLE items (
    player INTEGER, type INTEGER, id INTEGER, param INTEGER NOT NULL, PRIMARY KEY (player, type, id)) WITHOUT ROWID;

-- Parameter records and stories, as the XML that the cabinet sent.
CREATE TABLE profile_nodes (
    player INTEGER, list TEXT, type INTEGER, id INTEGER, xml TEXT NOT NULL, PRIMARY KEY (player, list, type, id));

-- A generated mix is chart -1 of its mix id.
CREATE TABLE charts (
    player INTEGER, music INTEGER, chart INTEGER,
    score INTEGER NOT NULL, ex_score INTEGER NOT NULL, clear INTEGER NOT NULL, grade INTEGER NOT NULL,
    max_chain INTEGER NOT NULL, plays INTEGER NOT NULL,
    button_rate INTEGER NOT NULL, long_rate INTEGER NOT NULL, knob_rate INTEGER NOT NULL,
    liked INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player, music, chart)) WITHOUT ROWID;
CREATE INDEX charts_by_music ON charts (music, chart);

CREATE TABLE hiscores (
    music INTEGER, chart INTEGER, is_ex INTEGER, location TEXT, player INTEGER NOT NULL, score INTEGER NOT NULL,
    PRIMARY KEY (music, chart, is_ex, location)) WITHOUT ROWID;

CREATE TABLE rivals (player INTEGER, rival INTEGER, met INTEGER NOT NULL, PRIMARY KEY (player, rival)) WITHOUT ROWID;

CREATE TABLE courses (
    player INTEGER, season INTEGER, course INTEGER, type INTEGER,
    plays INTEGER NOT NULL, medal INTEGER NOT NULL, grade INTEGER NOT NULL, rate INTEGER NOT NULL,
    score INTEGER NOT NULL, ex_score INTEGER NOT NULL, PRIMARY KEY (player, season, course, type)) WITHOUT ROWID;
CREATE INDEX courses_by_course ON courses (season, course, type);

CREATE TABLE weekly_scores (
    week INTEGER, music INTEGER, chart INTEGER, player INTEGER, ex_score INTEGER NOT NULL,
    PRIMARY KEY (week, music, chart, player)) WITHOUT ROWID;

CREATE TABLE rankings (
    ranking INTEGER, player INTEGER, value INTEGER NOT NULL, PRIMARY KEY (ranking, player)) WITHOUT ROWID;

CREATE TABLE mixes (
    id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT UNIQUE, player INTEGER NOT NULL, name TEXT NOT NULL,
    parameters TEXT NOT NULL, tags INTEGER NOT NULL, jacket INTEGER NOT NULL, date INTEGER NOT NULL);
CREATE INDEX mixes_by_player ON mixes (player);

CREATE TABLE plays (
    id INTEGER PRIMARY KEY AUTOINCREMENT, cabinet TEXT NOT NULL, started INTEGER NOT NULL, ended INTEGER, report TEXT);

-- What has been counted of a play, since tracks and courses arrive in more than one request.
CREATE TABLE counted (
    play INTEGER, player INTEGER, kind TEXT, number INTEGER, PRIMARY KEY (play, player, kind, number)) WITHOUT ROWID;

-- The replies of requests that must not run twice, for their resends.
CREATE TABLE receipts (token TEXT PRIMARY KEY, time INTEGER NOT NULL, reply TEXT NOT NULL);
CREATE INDEX receipts_by_time ON receipts (time);

CREATE TABLE prints (
    id INTEGER PRIMARY KEY AUTOINCREMENT, cabinet TEXT NOT NULL, player INTEGER NOT NULL, play INTEGER NOT NULL,
    slot INTEGER NOT NULL, card INTEGER NOT NULL, parent INTEGER NOT NULL, status INTEGER NOT NULL,
    time INTEGER NOT NULL, xml TEXT NOT NULL);
CREATE INDEX prints_by_player ON prints (player, play);
CREATE INDEX prints_by_parent ON prints (parent);

CREATE TABLE match_entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT, cabinet TEXT NOT NULL, version INTEGER NOT NULL, filter INTEGER NOT NULL,
    music INTEGER NOT NULL, places INTEGER NOT NULL, hosting INTEGER NOT NULL,
    global_address TEXT NOT NULL, local_address TEXT NOT NULL, port INTEGER NOT NULL, expires INTEGER NOT NULL);

-- Factory 0 is the prize campaign.
CREATE TABLE stock (factory INTEGER, goods INTEGER, count INTEGER NOT NULL, PRIMARY KEY (factory, goods));

CREATE TABLE cabinets (id TEXT PRIMARY KEY, time INTEGER NOT NULL, report TEXT NOT NULL);
CREATE TABLE counters (cabinet TEXT, name TEXT, count INTEGER NOT NULL, PRIMARY KEY (cabinet, name));
CREATE TABLE logs (
    id INTEGER PRIMARY KEY, time INTEGER NOT NULL, cabinet TEXT NOT NULL, kind TEXT NOT NULL, text TEXT NOT NULL);
)sql";

/// From the first version: the goods of the shop one by one, and the prizes of the campaign with their winners.
inline constexpr const char* kUpgradeToVersion2 = R"sql(
PRAGMA user_version = 2;

-- Status 0 in stock, 1 exchanged, 2 invalid, 3 waiting for exchange.
CREATE TABLE stock_items (
    id INTEGER PRIMARY KEY, factory INTEGER NOT NULL, goods INTEGER NOT NULL, status INTEGER NOT NULL DEFAULT 0,
    ref_id TEXT NOT NULL DEFAULT '', number TEXT NOT NULL DEFAULT '', time INTEGER NOT NULL DEFAULT 0);

-- State 0 in the lottery, 1 won, 2 exchanged, 3 past the receipt deadline.
CREATE TABLE campaign_prizes (
    id INTEGER PRIMARY KEY, state INTEGER NOT NULL DEFAULT 0, ref_id TEXT NOT NULL DEFAULT '',
    number TEXT NOT NULL DEFAULT '', time INTEGER NOT NULL DEFAULT 0);
)sql";

/// From the second version: which plays a card's load opened, to stand until the credit is paid for.
inline constexpr const char* kUpgradeToVersion3 = R"sql(
PRAGMA user_version = 3;

ALTER TABLE plays ADD COLUMN login INTEGER NOT NULL DEFAULT 0;
)sql";

}  // namespace service
