/*
 * Keeps one PostEffectProcessor for each post-effect description of a background and passes it the
 * play's time and the chart's commands. Commands pick a processor by its place in the list, and a
 * chart reset replaces the whole list through Build, which the constructor uses too.
 */
#include "game/view/background/post_effect_view.h"

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/draw_timer.h"
#include "game/view/background/post_effect_processor.h"
#include "qz2d/packages/package_loading.h"

namespace Game {
namespace {

using Processors = std::vector<std::unique_ptr<PostEffectProcessor>>;

class GamePostEffectView final : public IChartListener {
public:
    GamePostEffectView(std::shared_ptr<const IDrawTimer> clock, const BackgroundSet& set)
        : m_clock(std::move(clock)),
          m_package(set.main.package == kNoBackgroundPackage ? nullptr : GraphicUtility::LoadIfs(set.main.package)),
          m_configs(set.postEffects),
          m_processors(Build()) {}

    void Update() override {
        // Without a clock, every update runs at time 0.
        const float time = m_clock ? m_clock->GetTime() : 0;
        for (const auto& processor : m_processors)
            processor->Update(time);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (m_processors.empty())
                return;
            if (event.As<Event::ChartReset>()) {
                // The new sets are made while the old ones live, so that their shaders are shared, not compiled.
                Processors rebuilt = Build();
                // Replaced inside the loop, so commands that follow the reset in the same batch
                // reach the new sets, while animations begun before it are gone with the old ones.
                m_processors = std::move(rebuilt);
            } else if (const auto* command = event.As<Event::PostEffect>();
                       command && command->id >= 0 && static_cast<std::size_t>(command->id) < m_processors.size()) {
                m_processors[static_cast<std::size_t>(command->id)]->HandleEvent(*command);
            }
        }
    }

private:
    Processors Build() const {
        Processors processors;
        // m_package is null for a background without a main package, in which case a set with
        // composites shows nothing.
        for (const BackgroundPostEffectDesc& config : m_configs)
            processors.push_back(std::make_unique<PostEffectProcessor>(m_package, config));
        return processors;
    }

    std::shared_ptr<const IDrawTimer> m_clock;
    const QZ2D::CFileData* m_package;
    std::vector<BackgroundPostEffectDesc> m_configs;
    // Declared last, since Build reads m_package and m_configs, and members are made in the order
    // of declaration.
    Processors m_processors;
};

}  // namespace

std::shared_ptr<IChartListener> MakeGamePostEffectView(std::shared_ptr<const IDrawTimer> clock,
                                                       const BackgroundSet& set) {
    return std::make_shared<GamePostEffectView>(std::move(clock), set);
}

}  // namespace Game
