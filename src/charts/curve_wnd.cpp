/*
 * Draws the sun trajectory chart, elevation over azimuth, on screen and on paper. DrawChart first
 * fixes m_ptOrigin, from which the drawing steps measure, then paints the titles and either the
 * polar picture or the cartesian layers from back to front; paper adds the site block and the
 * legend. The curve records hold azimuth in half degrees (720 across the plot) and height in
 * 256ths of the plot's 90°, while the horizon points, shading lines and tracker rotation are kept
 * in degrees, so each has its own conversion to pixels. OnInitChart must have run, with the
 * resources set, and m_pParam must be set before drawing.
 */
#include "charts/curve_wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "project/aparam.h"
#include "project/calendar.h"
#include "project/text.h"
#include "project/units.h"

namespace {

struct LegendEntry {
    int offset;  // below the legend's top, unscaled pixels
    int pen;     // index into the resources' pens
    const char16_t* text;
};

// DrawLegend reads kLegendEntries rows from here and continues below the last one, so the table's
// length must match that constant and its last row must have the largest offset.
constexpr LegendEntry kLegend[] = {
    {120, 10, u"Dec 21"}, {140, 7, u"March 21"}, {160, 8, u"June 21"}, {180, 9, u"Today"}, {200, 5, u"Horizon"},
};

// Labels of the hour marks k = 0..11 (every two hours, the first at midnight).
constexpr int kHourLabels[12] = {24, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};

struct CurveStyle {
    int pen;
    const char16_t* label;
};

// Indexed by curve number: entry i belongs to m_aCurves[i], so the order must follow the CURVE_
// constants.
constexpr CurveStyle kCurveStyles[CURVE_COUNT] = {
    {10, u"Elevation"}, {7, u"Elevation"}, {8, u"Elevation"}, {9, u"Elevation"},
    {5, u"Horizon"},    {11, u"Power"},    {6, u"Radiation"},
};

}  // namespace

// Sets only the visibility. The pens come from m_pResources, which is still null during
// construction, so they wait for OnInitChart.
CCurveWnd::CCurveWnd() {
    // Shown at start: the four day curves and the row-shading limit; horizon and power hidden.
    for (int i = 0; i < CURVE_COUNT; ++i) m_aCurves[i].m_bVisible = i != CURVE_HORIZON && i != CURVE_POWER;
}

// Keeps pointers into the resources' pens, so m_pResources must be set before the window is
// created and must stay in place for as long as the chart draws.
void CCurveWnd::OnInitChart() {
    for (int e = 0; e < kLegendEntries; ++e) m_apLegendPen[e] = &m_pResources->m_aPen[kLegend[e].pen];

    // With positive margins the bottom-left corner lies left of and below the plot's origin, so
    // DrawCursor shows no read-outs until a line is moved into the plot.
    ParkCursor();

    for (int i = 0; i < CURVE_COUNT; ++i) {
        CurveRecord& curve = m_aCurves[i];
        // The horizon record says whether a horizon is loaded: none is at creation.
        curve.m_bHasData = i != CURVE_HORIZON;
        curve.m_pPen = &m_pResources->m_aPen[kCurveStyles[i].pen];
        curve.m_strLabel = kCurveStyles[i].label;
        // m_bHasData is set above although the samples are only reset here, so for the other
        // curves it does not prove that a path has been calculated.
        curve.m_aPoints.fill(CurvePoint{});
    }
}

// Pixel y grows downward, so the gap and margin are subtracted: with a client bottom of 600, a
// label gap of 10 and a bottom margin of 40, the origin lies at y = 550.
Point CCurveWnd::PlotOrigin() const {
    return {m_rcClient.left + m_layout.m_nLeftMargin, m_rcClient.bottom - m_layout.m_nLabelGap - m_layout.m_nBottomMargin};
}

// Multiplies before dividing, as integer division drops the fraction. With a plot of 600 by 300
// pixels, m_nX = 360 (180°) lies 300 pixels right of the origin and m_nY = 128 (45°) lies 150
// pixels above it.
Point CCurveWnd::PlotPoint(const CurvePoint& point) const {
    return {m_ptOrigin.x + m_layout.m_nPlotWidth * point.m_nX / 720,
            m_ptOrigin.y - point.m_nY * m_layout.m_nPlotHeight / 256};
}

void CCurveWnd::DrawChart(Canvas& canvas) {
    // Recomputed at each call, so that a changed client rectangle or layout, as between screen and
    // paper, takes effect before anything is placed.
    m_ptOrigin = PlotOrigin();
    DrawTitles(canvas);
    if (m_bPolar) {
        DrawPolarChart(canvas);
    } else {
        // The horizon is a filled polygon, so it goes first; drawn later it would cover the grid
        // and the curves.
        DrawHorizonArea(canvas);
        DrawGrid(canvas);
        DrawElevationAxis(canvas);
        DrawAzimuthAxis(canvas);
        // Stops before CURVE_RADIATION: that record is set up by OnInitChart like the others but
        // is not plotted as a curve here.
        for (int i = 0; i < CURVE_RADIATION; ++i) DrawCurve(canvas, i);
        DrawShadingLines(canvas, false);
        DrawTrackerRotation(canvas);
        DrawCursor(canvas);
    }
    if (m_bScreen) return;
    DrawSiteBlock(canvas);
    DrawLegend(canvas);
}

void CCurveWnd::DrawTitles(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[2]);
    DrawLabel(canvas, u"Sun Trajectories", ox + W / 2, oy - lp.m_nBottomMargin / 2 - H, lp.Scale(W / 8), lp.Scale(15),
              TextAlign::kCenter);

    canvas.SelectFont(&m_pResources->m_aFont[0]);
    const CDate& date = m_curvesDate;
    // Months count from 0, so 5 picks the sixth abbreviation. A month outside 0 to 11 leaves the
    // name empty instead of reading beyond the table.
    const char* month = date.m_nMonth >= 0 && date.m_nMonth < 12 ? kMonthAbbreviations[date.m_nMonth] : "";
    // The box's right edge lies at the plot's right end.
    const int halfWidth = lp.Scale(W / 16);
    DrawLabel(canvas, FormatText("%s %d, %d", month, date.m_nDay, date.m_nYear), ox + W - halfWidth,
              oy - lp.m_nBottomMargin / 2 - H, halfWidth, lp.Scale(lp.Scale(7)), TextAlign::kRight);
}

void CCurveWnd::DrawHorizonArea(Canvas& canvas) const {
    const CurveRecord& horizon = m_aCurves[CURVE_HORIZON];
    if (!horizon.m_bHasData || !horizon.m_bVisible) return;
    const int W = m_layout.m_nPlotWidth, H = m_layout.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    std::vector<Point> corners = {{ox, oy}};
    // These points are in whole degrees, unlike the curve records, hence the factor 2 against 720
    // half degrees and the 90 for the height. On a 600 by 300 plot a point at 90°, 30° lies 150
    // pixels right and 100 up, rounded to the nearest pixel.
    for (const CPointObj& point : m_pParam->m_horizonPoints)
        corners.push_back({ox + static_cast<int>(std::floor(2.0 * point.m_nX * W / 720 + 0.5)),
                           oy - static_cast<int>(std::floor(point.m_nY / 90.0 * H + 0.5))});
    // Together with the origin as first corner this closes the area along the azimuth axis. The
    // points are joined in list order without sorting, so they must come in rising azimuth or the
    // outline crosses itself.
    corners.push_back({ox + W, oy});
    CanvasSelection keep(canvas);
    canvas.SelectPen(nullptr);  // a thin solid black outline
    canvas.SelectBrush(&m_pResources->m_aBrush[1]);
    canvas.Polygon(corners);
}

void CCurveWnd::DrawGrid(Canvas& canvas) const {
    const int W = m_layout.m_nPlotWidth, H = m_layout.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[3]);
    for (int l = 1; l <= 9; ++l) {  // every 10° of elevation
        canvas.MoveTo({ox, oy - l * H / 9});
        canvas.LineTo({ox + W, oy - l * H / 9});
    }
    for (int m = 1; m <= 12; ++m) {  // every 30° of azimuth
        canvas.MoveTo({ox + m * W / 12, oy});
        canvas.LineTo({ox + m * W / 12, oy - H});
    }
}

void CCurveWnd::DrawElevationAxis(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int H = lp.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);

    // The upper end of the axis line and the base of its arrow head: the line runs past the 90°
    // mark by one label gap.
    const int t = oy - lp.m_nLabelGap - H;
    canvas.MoveTo({ox, oy + lp.m_nAxisOvershoot});
    canvas.LineTo({ox, t});
    canvas.Polygon({{ox - lp.m_nTickHalfLength, t}, {ox, t - lp.m_nArrowLength}, {ox + lp.m_nTickHalfLength, t}});
    // Centred one arrow length above the arrow's tip, which itself lies one arrow length above the
    // line's end.
    DrawLabel(canvas, u"Elevation", ox, oy - 2 * lp.m_nArrowLength - lp.m_nLabelGap - H, lp.m_nLabelHalfWidth + 8,
              lp.m_nLabelHalfHeight, TextAlign::kCenter);
    for (int k = 0; k <= 9; ++k) {
        const int y = oy - k * H / 9;
        canvas.MoveTo({ox - lp.m_nTickHalfLength, y});
        canvas.LineTo({ox + lp.m_nTickHalfLength, y});
        DrawLabel(canvas, FormatText("%02d", 10 * k), ox - lp.Scale(22), y, lp.m_nLabelHalfWidth,
                  lp.m_nLabelHalfHeight, TextAlign::kRight);
    }
}

void CCurveWnd::DrawAzimuthAxis(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);

    // Draws in whatever pen and brush are selected, so SelectAxisTools has to come first.
    DrawBottomAxisLine(canvas, m_ptOrigin);
    for (int m = 0; m <= 12; ++m) {
        const int x = ox + m * W / 12;
        canvas.MoveTo({x, oy - lp.m_nTickHalfLength});
        canvas.LineTo({x, oy + lp.m_nTickHalfLength});
        if (m % 2 == 0)  // every 60°
            DrawLabel(canvas, FormatText("%+3d", 30 * m), x, oy + lp.m_nLabelGap + lp.m_nTickHalfLength,
                      lp.m_nLabelHalfWidth, lp.m_nLabelHalfHeight, TextAlign::kCenter);
    }
    // One label gap below the row of degree numbers, which is centred at one gap plus half a tick.
    const int y = oy + lp.m_nTickHalfLength + 2 * lp.m_nLabelGap;
    // The axis covers a full circle, so north stands at both ends; the words fall on the ticks for
    // 0, 90, 180, 270 and 360°.
    const struct {
        const char16_t* word;
        int x;
    } compass[] = {{u"North", ox}, {u"East", ox + 3 * W / 12}, {u"South", ox + 6 * W / 12}, {u"West", ox + 9 * W / 12},
                   {u"North", ox + W}};
    for (const auto& [word, x] : compass)
        DrawLabel(canvas, word, x, y, lp.m_nLabelHalfWidth, lp.m_nLabelHalfHeight, TextAlign::kCenter);
}

void CCurveWnd::DrawCurve(Canvas& canvas, int i) const {
    const CurveRecord& curve = m_aCurves[i];
    const int W = m_layout.m_nPlotWidth;
    const auto [ox, oy] = m_ptOrigin;
    {
        CanvasSelection keep(canvas);
        canvas.SelectPen(curve.m_pPen);
        if (curve.m_bVisible) {
            canvas.MoveTo(PlotPoint(curve.m_aPoints[0]));
            for (int j = 1; j < kCurvePoints; ++j) {
                const CurvePoint& point = curve.m_aPoints[j];
                const CurvePoint& previous = curve.m_aPoints[j - 1];
                // For the first segment the starting sample counts as lying on the horizon line
                // whatever its height, so that segment is drawn only if sample 1 is off the line.
                const int previousY = j == 1 ? 0 : previous.m_nY;
                const Point p = PlotPoint(point);
                const int d = point.m_nX - previous.m_nX;
                if (std::abs(d) < W / 2) {
                    // Segments on the horizon line, where the sun is down, are not drawn.
                    if (point.m_nY != 0 || previousY != 0)
                        canvas.LineTo(p);
                    else
                        canvas.MoveTo(p);
                } else {
                    // The azimuth wrapped past north: leave at one edge, come back at the other.
                    const int leave = d <= 0 ? ox + W : ox;
                    // In this branch a step of m_nX from 718 to 2 gives d = -716: the curve leaves
                    // at the right edge and enters at the left; the opposite step swaps the edges.
                    // Both edge points take the new sample's height, and the MoveTo between them
                    // avoids a stroke across the whole plot.
                    const int enter = d <= 0 ? ox : ox + W;
                    canvas.LineTo({leave, p.y});
                    canvas.MoveTo({enter, p.y});
                    canvas.LineTo(p);
                }
            }
        }
    }
    // Only the four day curves, below CURVE_HORIZON, carry hour marks. Passing PlotPoint places
    // the marks by the same conversion as the line just drawn.
    if (i < CURVE_HORIZON && curve.m_bVisible) DrawHourMarks(canvas, i, &CCurveWnd::PlotPoint);
}

void CCurveWnd::DrawShadingLines(Canvas& canvas, bool polar) const {
    if (!m_shadingLines.m_bVisible) return;
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const int ox = m_ptOrigin.x, oy = m_ptOrigin.y;  // (plain names: the lambdas below take them)
    // The note stands at the plot's top edge and does not end the method; with an empty list of
    // lines the loops below simply draw nothing.
    if (!m_shadingLines.m_strNote.empty()) {
        CanvasSelection keepFont(canvas);
        canvas.SelectFont(&m_pResources->m_aFont[0]);
        canvas.DrawText(m_shadingLines.m_strNote, {ox + lp.Scale(10), oy - H - lp.Scale(4), ox + W, oy - H + lp.Scale(10)},
                        TextAlign::kLeft, false);
    }
    // Takes azimuth and elevation in degrees. In the cartesian case 360 spans the width and 90 the
    // height, so the lines fall on the same scale as PlotPoint's curves.
    const auto place = [&](const std::pair<double, double>& point) {
        return polar ? PolarPoint(point.first, point.second)
                     : Point{ox + RoundToInt(point.first * W / 360), oy - RoundToInt(point.second * H / 90)};
    };
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[15]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    const std::vector<ShadingLine>& lines = m_shadingLines.m_aLines;
    std::vector<Rect> labels;
    std::vector<std::u16string> texts;  // each label's, drawn over all the lines
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShadingLine& line = lines[i];
        // The comparison of the coordinates is exact, so lines that differ merely by rounding
        // count as separate lines.
        const auto same = [&](const ShadingLine& other) { return other.m_aPoints == line.m_aPoints; };
        // A step of the rows' strips makes several losses one line: drawn once, labelled with their range.
        if (line.m_aPoints.size() < 2 || std::any_of(lines.begin(), lines.begin() + i, same)) continue;
        // If the lines for 5, 10 and 20 % have the same points, the 5 % one is drawn, labelled
        // "5–20 %", and the other two are skipped. The lower number is that of the first line in
        // the list, so the lines must come in rising order of loss.
        int upTo = line.m_nLossPercent;
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (same(lines[j])) upTo = std::max(upTo, lines[j].m_nLossPercent);
        canvas.MoveTo(place(line.m_aPoints.front()));
        for (size_t k = 1; k < line.m_aPoints.size(); ++k) canvas.LineTo(place(line.m_aPoints[k]));
        // The loss above the line's middle point, unless the label of a line close by is there.
        const Point middle = place(line.m_aPoints[line.m_aPoints.size() / 2]);
        const Rect box{middle.x - lp.Scale(18), middle.y - lp.Scale(12), middle.x + lp.Scale(18), middle.y};
        // The line itself is already drawn at this point; only its label is dropped, and earlier
        // lines win. Leaving before both insertions keeps labels and texts in step, as the loop
        // below pairs them by index.
        if (std::any_of(labels.begin(), labels.end(), [&](const Rect& other) { return other.Intersects(box); })) continue;
        labels.push_back(box);
        texts.push_back(upTo == line.m_nLossPercent ? FormatText("%d %%", upTo)
                                                    : FormatText("%d\u2013%d %%", line.m_nLossPercent, upTo));
    }
    for (size_t k = 0; k < labels.size(); ++k) {
        // On the polar diagram a label clears the rings and lines it lies on.
        if (polar) canvas.FillRect(labels[k], m_pResources->m_aBrush[2]);
        const Rect& box = labels[k];
        DrawLabel(canvas, texts[k], (box.left + box.right) / 2, box.bottom - lp.Scale(6), lp.Scale(18), lp.Scale(6),
                  TextAlign::kCenter);
    }
}

void CCurveWnd::DrawTrackerRotation(Canvas& canvas) const {
    const TrackerRotationCurve& rotation = m_trackerRotation;
    if (!rotation.m_bVisible || !rotation.m_bHasData) return;
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const int ox = m_ptOrigin.x, oy = m_ptOrigin.y;  // (plain names: a lambda below takes oy)
    // Maps -90° to +90° onto the full plot height, so 0 lies halfway up: with H = 300, level is
    // 150 pixels above the axis and +30° is 200. This scale is independent of the elevation axis
    // on the left.
    const auto height = [&](double theta) { return oy - RoundToInt((theta + 90) * H / 180); };
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[14]);
    // The last point drawn, or empty when the next one has to start a new stretch with MoveTo.
    std::optional<Point> previous;
    for (int j = 0; j < kCurvePoints; ++j) {
        const std::optional<double>& theta = rotation.m_aTheta[j];
        if (!theta) {
            previous.reset();  // night: the curve breaks
            continue;
        }
        const Point p{ox + RoundToInt(rotation.m_adAzimuth[j] * W / 360), height(*theta)};
        // Where the azimuth wraps past north the curve leaves at one edge and comes back at the other.
        if (previous && std::abs(p.x - previous->x) < W / 2) {
            canvas.LineTo(p);
        } else if (previous) {
            // With W = 600, a step from 590 to 5 pixels is a jump of 585, at least half the width.
            // As x became smaller, the line runs out at the right edge and resumes at the left.
            const bool west = p.x < previous->x;
            canvas.LineTo({west ? ox + W : ox, p.y});
            canvas.MoveTo({west ? ox : ox + W, p.y});
            canvas.LineTo(p);
        } else {
            canvas.MoveTo(p);
        }
        previous = p;
    }

    // Its scale on the right of the plot, every 30°; the ends would meet the azimuth axis.
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    const int x = ox + W;
    for (int theta = -60; theta <= 60; theta += 30) {
        const int y = height(theta);
        canvas.MoveTo({x - lp.m_nTickHalfLength, y});
        canvas.LineTo({x + lp.m_nTickHalfLength, y});
        DrawLabel(canvas, FormatText("%+d°", theta), x + lp.Scale(4) + lp.m_nLabelHalfWidth, y, lp.m_nLabelHalfWidth,
                  lp.m_nLabelHalfHeight, TextAlign::kLeft);
    }
    // The title stands at the height where +90° would fall, which the scale leaves free.
    DrawLabel(canvas, u"Rotation", x, oy - H, lp.m_nLabelHalfWidth + 8, lp.m_nLabelHalfHeight, TextAlign::kRight);
}

void CCurveWnd::DrawHourMarks(Canvas& canvas, int i, Point (CCurveWnd::*place)(const CurvePoint&) const,
                              const std::vector<Rect>& avoid) const {
    const CWndPar& lp = m_layout;
    const bool dst = m_pParam->m_timeZone.m_bDST;
    // The labels go on the summer-solstice curve of the site's hemisphere.
    const bool labelled = i == (m_pParam->m_latitude.m_nHemisphere == 1 ? CURVE_DEC21 : CURVE_JUN21);
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    for (int k = 0; k < 12; ++k) {
        // Samples are 2 minutes of standard time apart: 30 samples make an hour, so with
        // daylight saving the even clock hours lie one hour earlier in the record.
        const int o = -30 + 60 * k;
        // For k = 6, labelled 12, o is 330: standard time reads sample 360, which is 12:00, and
        // daylight saving reads sample 330, 11:00 standard time. For k = 0 daylight saving would
        // need 23:00 of the day before, so sample 690, 23:00 in the same record, takes its place.
        // The record must therefore reach index 690.
        const int n = dst ? (o < 0 ? 690 : o) : o + 30;
        const CurvePoint& point = m_aCurves[i].m_aPoints[n];
        // Drops marks whose height comes to zero pixels or less on the cartesian scale, whichever
        // method places them, so hours with the sun down get no mark.
        if (point.m_nY * lp.m_nPlotHeight / 256 <= 0) continue;
        const Point at = (this->*place)(point);
        const int x = at.x, y = at.y;  // (plain names: a lambda below takes x)
        canvas.Ellipse({x - 3, y - 3, x + 3, y + 3}, false);
        if (!labelled) continue;
        // Two digits take about a fifth of the box's width: that part must keep clear.
        const auto clear = [&](int labelY) {
            const Rect text{x - lp.Scale(8), labelY - lp.Scale(7), x + lp.Scale(8), labelY + lp.Scale(7)};
            return std::none_of(avoid.begin(), avoid.end(), [&](const Rect& box) { return box.Intersects(text); });
        };
        // With the default empty `avoid` the place above the mark is always clear, so the one
        // below is tried only when boxes are passed.
        for (const int labelY : {y + lp.Scale(-15), y + lp.Scale(15)}) {
            if (!clear(labelY)) continue;
            DrawLabel(canvas, FormatText("%2d", kHourLabels[k]), x, labelY, lp.Scale(20), lp.Scale(7), TextAlign::kCenter);
            break;
        }
    }
}

void CCurveWnd::DrawCursor(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[2]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);

    // Pixel y grows downward, so a smaller or equal y means on or above the axis, where the line
    // reads an elevation.
    const bool horzAboveAxis = m_ptHorzA.y <= oy;
    // The right end gets a handle only below the axis, because above it the elevation is written
    // at that end.
    DrawCursorLine(canvas, m_ptHorzA, m_ptHorzB, horzAboveAxis, m_bDragHorz, m_bDragHorz && !horzAboveAxis);
    if (horzAboveAxis) {
        const int v = std::clamp(oy - m_ptHorzA.y, 0, H);
        DrawCursorElevation(canvas, RoundToInt(v * 90.0 / H), m_ptHorzB);
    }

    const bool vertRightOfOrigin = m_ptVertA.x >= ox;
    DrawCursorLine(canvas, m_ptVertA, m_ptVertB, vertRightOfOrigin, m_bDragVert, m_bDragVert);
    if (!vertRightOfOrigin) return;
    // With W = 600 an offset of 150 pixels reads as 90° and gives CursorValue the half-degree
    // index 180; that index is capped at 720, the right end of the scale.
    const int offset = m_ptVertA.x - ox;
    DrawCursorAngle(canvas, RoundToInt(offset * 360.0 / W), m_ptVertA);

    // The cursor reads only the six curves of the list; any other index reads nothing.
    if (m_nCursorCurve < 0 || m_nCursorCurve > CURVE_POWER) return;
    const double value = CursorValue(std::min(offset * 720 / W, 720));
    DrawLabel(canvas, CursorText(value), m_ptVertB.x, m_ptVertB.y, lp.Scale(30), lp.Scale(14), TextAlign::kCenter);
}

// Scans all samples, as they are ordered by time and not looked up by azimuth. Using <= lets the
// later of two equally near samples win: for n = 180, one at 182 replaces an earlier one at 178.
// Values above 90 are passed over, and 0 is returned if no sample qualifies. Distances do not wrap
// past north, and m_nCursorCurve must be a valid index, which DrawCursor checks first.
double CCurveWnd::CursorValue(int n) const {
    double value = 0.0;
    int best = -1;
    for (const CurvePoint& point : m_aCurves[m_nCursorCurve].m_aPoints) {
        const int distance = std::abs(point.m_nX - n);
        if (point.m_dValue <= 90.0 && (best < 0 || distance <= best)) {
            best = distance;
            value = point.m_dValue;
        }
    }
    return value;
}

// The curve index alone decides how the value is shown: power with three decimals and no unit,
// everything else as an elevation in degrees.
std::u16string CCurveWnd::CursorText(double value) const {
    return m_nCursorCurve == CURVE_POWER ? FormatText("Power\r\n%1.3f", value)
                                         : FormatText("Elevation\r\n%3.1f°", value);
}

void CCurveWnd::DrawSiteBlock(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth;
    const auto [ox, oy] = m_ptOrigin;
    const int L = lp.m_nLineHeight;
    // The top of row 0. The project line fills the fourth line height below the axis, and one is
    // left blank before the rows.
    const int r0 = oy + 5 * L;
    const CAParam& site = *m_pParam;
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[1]);

    canvas.DrawText(u"Project:   " + site.m_strProjectName, {ox, oy + 3 * L, ox + W, oy + 4 * L}, TextAlign::kLeft);
    // Left column: a caption on the left and its value on the right of each line.
    auto row = [&](int left, int right, int line, const std::u16string& caption, const std::u16string& value) {
        const Rect rect{left, r0 + line * L, right, r0 + (line + 1) * L};
        canvas.DrawText(caption, rect, TextAlign::kLeft, false);
        canvas.DrawText(value, rect, TextAlign::kRight, false);
    };
    const int leftEnd = ox + 7 * W / 16;
    // Hemisphere 1 selects the second letter, S or W. Degrees and minutes are printed as stored,
    // so the letter alone carries the direction.
    const auto angle = [](const CAngle& a, const char* positive, const char* negative) {
        return FormatText("%02d° %02d' %s", a.m_nDegrees, a.m_nMinutes, a.m_nHemisphere == 1 ? negative : positive);
    };
    row(ox, leftEnd, 0, u"Name", site.m_strSiteName);
    row(ox, leftEnd, 1, u"Latitude", angle(site.m_latitude, "N", "S"));
    row(ox, leftEnd, 2, u"Longitude", angle(site.m_longitude, "E", "W"));
    row(ox, leftEnd, 3, u"Elevation", FormatText("%04.1f m asl", site.m_dElevation));
    // Sign 1 means behind GMT: 5.5 hours with sign 1 prints "GMT -5.5".
    row(ox, leftEnd, 4, u"Time Zone",
        FormatText("GMT %s%2.1f", site.m_timeZone.m_nSign == 1 ? "-" : "+", site.m_timeZone.m_dHours));
    row(ox, leftEnd, 5, u"Daylight Saving Time", site.m_timeZone.m_bDST ? u"YES" : u"NO");

    // The left column ends at 7/16 of the width and this one starts at 9/16, which leaves an
    // eighth of the plot between them.
    const int rightStart = ox + 9 * W / 16;
    canvas.DrawText(u"Horizon File:", {rightStart, r0, ox + W, r0 + L}, TextAlign::kLeft, false);
    canvas.DrawText(site.m_strHorizonFile.empty() ? u"NONE" : site.m_strHorizonFile,
                    {rightStart, r0 + L, ox + W, r0 + 2 * L}, TextAlign::kLeft);
    // Rows 4 and 5 put the sun times level with the time zone and daylight saving rows on the
    // left.
    row(rightStart, ox + W, 4, u"Sunrise", site.m_strSunrise);
    row(rightStart, ox + W, 5, u"Sunset", site.m_strSunset);
}

void CCurveWnd::DrawLegend(Canvas& canvas) {
    const CWndPar& lp = m_layout;
    // Right of the plot, level with its top. The position is kept in a member, which is why this
    // method is not const.
    m_ptLegend = {m_ptOrigin.x + lp.m_nPlotWidth + lp.m_nBottomMargin, m_ptOrigin.y - lp.m_nPlotHeight};
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    // The fixed entries are printed whether or not their curves are visible.
    for (int e = 0; e < kLegendEntries; ++e) {
        const int y = m_ptLegend.y + kLegend[e].offset;
        {
            // The inner block confines the entry's pen to its line sample.
            CanvasSelection entryPen(canvas);
            canvas.SelectPen(m_apLegendPen[e]);
            canvas.MoveTo({m_ptLegend.x, y});
            canvas.LineTo({m_ptLegend.x + 40, y});
        }
        DrawLabel(canvas, kLegend[e].text, m_ptLegend.x + 100, y, lp.Scale(40), lp.Scale(lp.m_nLabelHalfHeight),
                  TextAlign::kLeft);
    }
    // Below the others, those of the lines drawn.
    int y = m_ptLegend.y + kLegend[kLegendEntries - 1].offset;
    const auto entry = [&](int pen, const char16_t* text) {
        // Steps on before drawing, so the first extra entry lies at offset 220 below the last
        // fixed one at 200, and a second at 240. Entries that are left out leave no gap.
        y += 20;
        {
            CanvasSelection entryPen(canvas);
            canvas.SelectPen(&m_pResources->m_aPen[pen]);
            canvas.MoveTo({m_ptLegend.x, y});
            canvas.LineTo({m_ptLegend.x + 40, y});
        }
        DrawLabel(canvas, text, m_ptLegend.x + 100, y, lp.Scale(40), lp.Scale(lp.m_nLabelHalfHeight), TextAlign::kLeft);
    };
    // The same conditions as in DrawTrackerRotation, plus the cartesian picture, since DrawChart
    // calls that method only there.
    if (m_trackerRotation.m_bVisible && m_trackerRotation.m_bHasData && !m_bPolar) entry(14, u"Tracker Rotation");
    // If there is only a note and no lines, the legend gets no entry for them.
    if (m_shadingLines.m_bVisible && !m_shadingLines.m_aLines.empty()) entry(15, u"Shading Lines");
}
