/*
 * Samples the sun's position along four day paths and writes each result twice: as a chart point
 * and as angles in radians with a shading flag. The horizon curve must be in place beforehand,
 * because the flag comes from comparing with it.
 */
#include "solar/helioracalc.h"

#include <algorithm>
#include <cmath>

#include "project/project_data.h"
#include "project/units.h"
#include "solar/spa_interface.h"

void CHelioraCalc::Calculate() {
    // Comes first, because CalcCurve sets only the month, day and clock fields of the record.
    m_pSpaInterface->FillInputs(SPA_WITH_INCIDENCE);
    CalcCurve(CURVE_DEC21, 11, 21);
    CalcCurve(CURVE_MAR21, 2, 21);
    CalcCurve(CURVE_JUN21, 5, 21);
    CalcCurve(CURVE_DATE, m_pParam->m_date.m_nMonth, m_pParam->m_date.m_nDay);
    // The SPA record still holds the selected date of the last path.
    m_pSpaInterface->CalcSunriseSunset();
}

void CHelioraCalc::CalcCurve(int c, int monthIndex, int day) {
    CurveRecord& curve = (*m_pCurves)[c];
    CurveSamples& samples = m_pProject->m_aCurveSamples[c];
    const CurveRecord& horizon = (*m_pCurves)[CURVE_HORIZON];
    curve.m_aPoints.fill(CurvePoint{});
    samples.m_aSamples.fill(CurveSample{});

    SpaData& spa = m_pSpaInterface->m_spa.m_data;
    for (int i = 0; i < kCurvePoints; ++i) {
        const int t = 120 * i;  // seconds after 0:00; 86400 is hour 24, 0:00 of the next day
        spa.month = monthIndex + 1;
        spa.day = day;
        spa.hour = t / 3600;
        spa.minute = t / 60 - 60 * spa.hour;
        spa.second = t % 60;
        CSpa::Calculate(spa);
        if (m_onSample) m_onSample(c, i, spa);

        const double azimuth = spa.azimuth;
        const double zenith = spa.incidence;  // the surface is horizontal
        const double elevation = std::clamp(90.0 - zenith, 0.0, 90.0);
        CurvePoint& point = curve.m_aPoints[i];
        point.m_nX = RoundToInt(2 * azimuth);
        point.m_nY = ChartHeight(elevation);
        point.m_dValue = elevation;

        CurveSample& sample = samples.m_aSamples[i];
        sample.m_dAzimuthRad = ToRadians(azimuth);
        sample.m_dZenithRad = ToRadians(zenith);
        // X counts half degrees and so indexes the horizon directly: azimuth 180 reads point 360.
        // Equal heights count as shaded, so a sun that is down, held at height 0, is shaded even
        // by a flat horizon.
        if (horizon.m_bHasData && point.m_nX >= 0 && point.m_nX < kCurvePoints)
            sample.m_bShaded = horizon.m_aPoints[point.m_nX].m_nY >= point.m_nY;
    }
}
