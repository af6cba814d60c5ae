#pragma once

#include <gtest/gtest.h>

#include <string>

#include "charts/chart_wnd.h"
#include "recording_canvas.h"

// The chart drawn on a new recording canvas, for the screen or for paper.
inline RecordingCanvas DrawOnCanvas(CChartWnd& chart, bool screen = true) {
    RecordingCanvas canvas;
    chart.m_bScreen = screen;
    chart.DrawChart(canvas);
    return canvas;
}

// The single text drawn with these words, its box and alignment; a failed expectation (and
// an empty item) when there is not exactly one.
inline RecordingCanvas::Item Only(const RecordingCanvas& canvas, const std::u16string& text) {
    const auto found = canvas.Texts(text);
    EXPECT_EQ(found.size(), 1u) << std::string(text.begin(), text.end());
    return found.empty() ? RecordingCanvas::Item{} : found[0];
}
