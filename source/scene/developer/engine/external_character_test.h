#pragma once

#include <memory>

#include "scene/developer/test_page.h"

class FontSet;

namespace DustmereTest {

/// "Test1": characters made from pictures, in a numbered font and as extra chips of a chip font set of its own.
class Test1 final : public ITest {
public:
    Test1();
    ~Test1() override;

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    std::unique_ptr<FontSet> m_font;
};

}  // namespace DustmereTest
