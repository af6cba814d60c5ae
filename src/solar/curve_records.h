#pragma once

#include <array>
#include <string>

#include "project/curve_samples.h"

struct PenDesc;  // a pen of the chart resources: colour, style, width

struct CurvePoint {
    int m_nX = 0;         // 0..720, half degrees of azimuth from north through east
    int m_nY = 0;         // 0..256, elevation·256/90 for sun paths and horizon
    double m_dValue = 0;  // the plotted quantity (elevation in degrees for sun paths and horizon)
};

// One curve of the sun chart; all 721 points are always valid.
struct CurveRecord {
    bool m_bHasData = false;
    int m_bVisible = 0;
    const PenDesc* m_pPen = nullptr;  // held by the chart resources, not owned
    std::u16string m_strLabel;        // name of the plotted quantity
    std::array<CurvePoint, kCurvePoints> m_aPoints{};
};

// The seven curves of the sun chart, indexed CURVE_DEC21 .. CURVE_RADIATION.
using CurveRecords = std::array<CurveRecord, CURVE_COUNT>;
