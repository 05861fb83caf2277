/*
 * Eases a number towards its target and shows it as a frame within a labelled loop. The labels are
 * read once, in the constructor; without them the span stays 0 and Update does nothing.
 */
#include "ui/component/clip_frame_counter.h"

#include <algorithm>
#include <cmath>

ClipFrameCounter::ClipFrameCounter(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                   std::string_view startLabel, std::string_view endLabel)
    : CMCManager(layer, clipPath) {
    const QZ2D::CMovieClip clip = GetMovieClip();
    if (!clip.IsBound())
        return;
    const auto start = clip.FindLabelFrame(startLabel);
    const auto end = clip.FindLabelFrame(endLabel);
    if (start && end) {
        m_startFrame = static_cast<int>(*start);
        m_span = static_cast<int>(*end) - m_startFrame;
    }
}

void ClipFrameCounter::Update() {
    if (m_span <= 0)
        return;
    if (value != target)
        Step();
    if (QZ2D::CMovieClip clip = GetMovieClip(); clip.IsBound())
        clip.SetFrame(static_cast<std::uint32_t>(value % m_span + m_startFrame), false, false);
}

void ClipFrameCounter::Step() {
    if (onStep)
        onStep();
    // Rounded up so that a short distance still moves: with a span of 60 and speed 1, a distance
    // of 90 gives a step of 2.
    const int step = static_cast<int>(std::ceil(std::abs(target - value) * speed / m_span));
    const int old = value;
    const bool rises = old < target;
    value = rises ? std::min(old + step, target) : std::max(old - step, target);
    // A remainder that drops while rising means a wrap: with a span of 60, going from 58 to 61
    // leaves 1. A step of a whole span or more can hide that, hence the distance test below.
    const bool wrapped = rises ? value % m_span < old % m_span : old % m_span < value % m_span;
    if (onWrap && (wrapped || std::abs(value - old) >= m_span))
        onWrap();
}
