#include <gtest/gtest.h>

#include "host/gfx/types.h"
#include "qz2d/render/pass_leads.h"

namespace {

constexpr int kLeads = 8;
constexpr int kSide = 16;

gfx::Rect Square(int n) {
    return {n * kSide, 0, (n + 1) * kSide, kSide};
}

/// Begins a pass with the square `n`, which the draw after it hides whole; whether it was given a pass of its own.
bool BeginHidden(QZ2D::PassLeads& leads, int n) {
    const gfx::Surface screen;
    const bool ownPass = leads.Begin(screen, Square(n));
    leads.Watch(1);
    leads.BeforeDraw(screen, 1);
    leads.NoteOpaque(Square(n));
    leads.AfterDraw(2);
    return ownPass;
}

}  // namespace

TEST(PassLeads, RemembersTheRectanglesOfAFramesPassesAndForgetsTheOldestFirst) {
    QZ2D::PassLeads leads;
    for (int n = 0; n < kLeads; ++n)
        EXPECT_TRUE(BeginHidden(leads, n)) << n;
    // The next frame: each was hidden, so each stays in the pass after it.
    for (int n = 0; n < kLeads; ++n)
        EXPECT_FALSE(BeginHidden(leads, n)) << n;
    // One more replaces the oldest alone.
    EXPECT_TRUE(BeginHidden(leads, kLeads));
    EXPECT_TRUE(BeginHidden(leads, 0));
    for (int n = 2; n < kLeads; ++n)
        EXPECT_FALSE(BeginHidden(leads, n)) << n;
}
