#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/world/megamix/megamix_cards.h"
#include "generator/battle/battle_conductor.h"
#include "platform/text/format.h"
#include "tests/source/chart/chart_text.h"

// A megamix battle's generator stood in for: its catalogue and its pieces, made at once.

namespace Game::fixture {

namespace Battle = ZudorizidiRuzurazo::Battle;
using AutoDj::PhraseAttribute;
using Battle::CardKind;

struct BridgePhrase {
    std::int32_t order;
    float beats;
    bool leavesCard;
};

/// Bridge cards of the catalogue, in catalogue order, each the first phrase of the pool's entry of the same place.
class BridgeFixture {
public:
    explicit BridgeFixture(const std::vector<BridgePhrase>& phrases) {
        for (const BridgePhrase& phrase : phrases) {
            AutoDj::PhraseRecord record{.length = phrase.beats, .partIndex = phrase.order};
            record.attributes = static_cast<std::uint16_t>(PhraseAttribute::Main);
            if (phrase.leavesCard)
                record.attributes |= static_cast<std::uint16_t>(PhraseAttribute::LeavesCard);
            m_pool.phrases.push_back(record);
            Battle::Card card{.kind = CardKind::Main, .musicId = kBridgeMusicId};
            card.chain.pool = &m_pool;
            card.chain.firstPhraseIndex = static_cast<std::int32_t>(m_pool.phrases.size());
            cards.push_back(card);
        }
    }
    BridgeFixture(const BridgeFixture&) = delete;
    BridgeFixture& operator=(const BridgeFixture&) = delete;

    Battle::Cards cards;

private:
    AutoDj::TrackGenerator::PhrasePool m_pool;
};

/// Each piece is a chart of 12 measures more than the one before, as the generator's whole track grows; with chips,
/// one on every beat.
class FixedTrack final : public Battle::TrackData {
public:
    FixedTrack(int measures, bool withChips) {
        const std::string end = FormatString("%03d,01,00", measures + 1);
        std::string chips;
        for (int measure = 1; withChips && measure <= measures; ++measure) {
            for (int beat = 1; beat <= 4; ++beat)
                chips += FormatString("%s%03d,%02d,00\t0\t0", chips.empty() ? "" : "\n", measure, beat);
        }
        m_text = std::make_shared<const std::string>(
            ::test::Section("FORMAT VERSION", "12") + ::test::Section("BEAT INFO", "001,01,00\t4\t4") +
            ::test::Section("BPM INFO", "001,01,00\t120.0\t4") + ::test::Section("END POSITION", end) +
            (withChips ? ::test::Section("TRACK3", chips) : ""));
    }
    explicit FixedTrack(std::string text) : m_text(std::make_shared<const std::string>(std::move(text))) {}
    const GenerateParam& GetGenerateParam() const override { return m_param; }
    std::shared_ptr<const std::string> GetChartText() const override { return m_text; }
    QZSoundLib2017::WavePtr GetWave() const override { return nullptr; }
    QZSoundLib2017::WavePtr GetEffectWave() const override { return nullptr; }
    const std::vector<AutoDj::TrackGenerator::ChartCue>& GetChartCues() const override { return m_cues; }
    void DrawDebugStatus(double) const override {}

private:
    GenerateParam m_param;
    std::shared_ptr<const std::string> m_text;
    std::vector<AutoDj::TrackGenerator::ChartCue> m_cues;
};

/// Does each job at once and remembers the cards it was thrown. Its catalogue has an opening, two phrases and an
/// ending of musics 87, 90 and 272, and bridges, less the kinds left out.
class RecordingConductor final : public Battle::Conductor {
public:
    explicit RecordingConductor(std::set<CardKind> leftOut = {}, bool withBridges = true)
        : m_bridges({{1, 16.0f, false}, {2, 16.0f, true}, {3, 16.0f, true}}) {
        const auto add = [&](CardKind kind, std::uint32_t music, std::uint32_t grade, int phrase) {
            Battle::Card card{.kind = kind, .musicId = music, .grade = grade};
            card.chain.firstPhraseIndex = phrase;
            if (!leftOut.contains(kind))
                m_cards.push_back(card);
        };
        for (const std::uint32_t music : {87u, 90u, 272u}) {
            add(CardKind::Start, music, 1, 0);
            add(CardKind::Main, music, 1, 1);
            add(CardKind::Main, music, 1, 2);
            add(CardKind::Ending, music, 1, 3);
        }
        if (withBridges)
            m_cards.insert(m_cards.end(), m_bridges.cards.begin(), m_bridges.cards.end());
    }
    RecordingConductor(const RecordingConductor&) = delete;
    RecordingConductor& operator=(const RecordingConductor&) = delete;
    ~RecordingConductor() override {
        if (onDestroyed)
            onDestroyed();
    }

    void Tick() override {}
    const Battle::MusicInfo* GetMusicInfo() const override { return nullptr; }
    const Battle::Cards& GetCards() const override { return m_cards; }
    bool IsReady() const override { return true; }
    void ResetRoute() override {}
    void ReserveCardRoutes(const std::vector<Battle::Cards>& lists) override { reserved = lists; }
    /// As the generator does, the piece holds every card of the route: the card chosen and its bridges.
    void ApplyReservedCard(std::int32_t index) override {
        for (const Battle::Card& card : reserved.at(static_cast<std::size_t>(index))) {
            thrown.push_back(card);
            Grow();
        }
    }
    void ThrowNextCard(const Battle::Card& card, bool skipEffects) override {
        thrown.push_back(card);
        skipsEffects.push_back(skipEffects);
        Grow();
    }
    void ReleaseTracks() override { m_track.reset(); }
    std::shared_ptr<const Battle::TrackData> GetTrackData() override {
        if (unreadable.contains(++m_reads))
            return std::make_shared<FixedTrack>("Not a chart");
        return m_track;
    }

    std::vector<Battle::Card> thrown;
    /// Of each card thrown one by one, whether its effects were left out of the playing music.
    std::vector<bool> skipsEffects;
    std::vector<Battle::Cards> reserved;
    /// Called on the thread that lets go of it.
    std::function<void()> onDestroyed;
    /// Its pieces have a chip on every beat.
    bool withChips = false;
    /// The pieces, counted from the opening one as 1, whose chart text is no chart.
    std::set<int> unreadable;

private:
    void Grow() { m_track = std::make_shared<FixedTrack>(m_measures += 4, withChips); }

    BridgeFixture m_bridges;
    Battle::Cards m_cards;
    int m_measures = 8;
    std::shared_ptr<const Battle::TrackData> m_track;
    std::atomic<int> m_reads = 0;
};

}  // namespace Game::fixture
