#pragma once

#include <functional>

#include "solar/curve_records.h"
#include "solar/spa.h"

class CAParam;
class CProjectData;
class CSpaInterface;

// The four sun paths of the chart (21 December, 21 March, 21 June and the selected
// date, in the selected year) every 2 minutes of local standard time, then sunrise and
// sunset of the selected date.
class CHelioraCalc {
public:
    virtual ~CHelioraCalc() = default;

    void Calculate();
    // One sun path into curve record and sample record c (0..3).
    void CalcCurve(int c, int monthIndex, int day);

    CProjectData* m_pProject = nullptr;
    CAParam* m_pParam = nullptr;
    CSpaInterface* m_pSpaInterface = nullptr;
    CurveRecords* m_pCurves = nullptr;  // the sun chart's curve records
    // Called with each path's SPA record after every evaluation, when set.
    std::function<void(int curve, int i, const SpaData& spa)> m_onSample;
};
