#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/vem/vem.h"
#include "qz2d/engine.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/render/player_callbacks.h"
#include "tests/support/sandbox.h"
#include "ui/credit_packages.h"

namespace {

/// The built data, with the player's texture callbacks, as the package loader's thread finds them.
class BuiltPackages {
public:
    BuiltPackages() { vem_utils_init({}, &VEMUTILS::CTexture::Table()); }

    /// Loads the packages one after the other and lets them go again.
    static void LoadAndRelease(benchmark::State& state, const std::vector<std::string>& names) {
        std::vector<QZ2D::CFileData*> packages;
        for (auto _ : state) {
            for (const std::string& name : names)
                packages.push_back(QZ2D::LoadFileData(QZ2D::kGraphicsRoot, name, qz2d::kIfsGroupStartUp, true));
            state.PauseTiming();
            for (QZ2D::CFileData* package : packages)
                if (package)
                    package->Release(true);
            packages.clear();
            state.ResumeTiming();
        }
    }

private:
    test::Sandbox m_sandbox{test::Sandbox::Data::Built};
};

/// The pictures of the caution and the logos, which every round of the attract loop loads.
void LoadTheWarningPictures(benchmark::State& state) {
    const BuiltPackages built;
    BuiltPackages::LoadAndRelease(state, {"ver06/warning.ifs"});
}
BENCHMARK(LoadTheWarningPictures)->Unit(benchmark::kMillisecond);

/// Every package that the start-up loads before the boot screen, in English, without the loader's pauses.
void LoadTheStartUpPackages(benchmark::State& state) {
    const BuiltPackages built;
    qz2d::LoadLanguagePacks(platform::RegionCode::A);
    std::vector<std::string> names;
    for (const auto& [number, entry] : GetIfsResourceTable())
        if (entry.group == qz2d::kIfsGroupStartUp)
            names.emplace_back(GetIfsResourceName(number));
    BuiltPackages::LoadAndRelease(state, names);
    state.counters["packages"] = static_cast<double>(names.size());
}
BENCHMARK(LoadTheStartUpPackages)->Unit(benchmark::kMillisecond);

/// The boot's check of every package that a credit passes, from card entry to the total result.
void CheckTheCreditPackages(benchmark::State& state) {
    const BuiltPackages built;
    qz2d::LoadLanguagePacks(platform::RegionCode::A);
    std::size_t faults = 0;
    for (auto _ : state)
        faults += ui::FindCreditPackageFaults().size();
    state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(CheckTheCreditPackages)->Unit(benchmark::kMillisecond);

}  // namespace
