#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scene/developer/charts/unshi_estimator.h"
#include "scene/developer/test_page.h"

namespace PellinorTest {

/// "Unshi Estimator Test": the estimator over one fixed chart, one moment at a time, with a picture of both hands.
/// The arrow keys step, with Ctrl to the next moment that warns.
class UnshiEstimatorTest final : public IPellinorTest {
public:
    void Init() override;
    bool Update() override;
    void Draw() override;

private:
    struct HandTexts {
        std::string header;
        std::array<std::string, kFingerCount> fingers;
    };

    int GetMomentCount() const { return static_cast<int>(m_moments.size()); }
    void ShowMoments(std::vector<Moment> moments);
    void Step(int direction);
    void RefreshMoment();
    void RefreshHands();

    float m_time = 0;
    float m_cost = 0;
    int m_index = 0;
    CheckLevel m_level = kCheckOk;
    std::unique_ptr<UnshiEstimator> m_estimator;
    std::vector<Moment> m_moments;
    std::string m_title;
    std::array<HandTexts, 2> m_hands;
    std::string m_arrivals;
    std::string m_costText;
    std::string m_causeText;
};

}  // namespace PellinorTest
