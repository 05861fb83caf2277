#pragma once

#include "scene/developer/test_page.h"

namespace developer {

/// A page of the tables that this build lacks: it says so and closes on its first frame, as an absent scene returns.
class CAbsentPage final : public DustmereTest::ITest {
public:
    void Init() override;
};

}  // namespace developer
