#pragma once

#include <numbers>
#include <string>

#include "project/object.h"
#include "project/units.h"

// The yield parameters: panel orientation and size, system type and rating, row
// layout, radiation, monthly sunshine, the texts the yield dialog shows and the last
// result. Texts typed by the user sit beside the numbers the computation uses.
class CYParam : public CObject {
    DECLARE_SERIAL(CYParam)
public:
    CYParam();
    void Serialize(CArchive& ar) override;

    // Type presets after m_nSystemType changed: photovoltaic 3 diodes and 230 W with
    // their texts, thermal 32 strips; both then 75 % and 2.51 m². Other types: nothing.
    void SetTypeDefaults();

    // Brings m_dPanelElevationRad, which the file does not hold, in line with m_dPanelElevation.
    void DerivePanelElevationRad();

    int m_nPanelAzimuth = 180;                        // degrees from north through east (180 = south)
    double m_dPanelAzimuthRad = std::numbers::pi;    // radians
    int m_nPanelElevation = 45;                       // tilt from the horizontal, degrees
    double m_dPanelElevation = 45.0;                  // degrees
    double m_dPanelElevationRad = 0.7853981633974483; // radians; not stored in the file
    std::u16string m_strWidth = u"1.00";
    double m_dWidth = 1.0;                            // metres along the slope
    std::u16string m_strDiodesOrSurface;              // photovoltaic: diodes; thermal: gross surface
    int m_nBypassDiodes = 0;                          // also the strip count of row shading
    double m_dGrossSurface = 0;                       // m² of one thermal collector
    std::u16string m_strPmppOrEfficiency;             // photovoltaic: Pmpp; thermal: efficiency
    int m_nPmpp = 0;                                  // W at 800 W/m²
    int m_nGrossEfficiency = 0;                       // percent
    std::u16string m_strPitch = u"4.0";
    double m_dPitch = 4.0;                            // metres, lower edge to lower edge
    std::u16string m_strSeparation = u"3.2";          // "%2.1f" of m_dSeparation
    double m_dSeparation = 3.2;                       // metres, free gap between rows
    int m_nPanelsPerRow = 1;
    int m_nRows = 1;
    int m_bRowShading = 0;
    int m_anSunshine[12] = {18, 28, 35, 40, 41, 45, 50, 49, 42, 29, 19, 14};  // percent, January first
    int m_nConfiguration = 0;                         // 0 "S", 1 "EW"
    int m_nSpare = 1;
    std::u16string m_strAzimuth1;
    std::u16string m_strAzimuth2;
    std::u16string m_strPanels1 = u"1";
    std::u16string m_strPanels2;
    std::u16string m_strYield;                        // "%3.3f" in m_strYieldUnit
    double m_dYield = 0.0;                            // kWh
    std::u16string m_strYieldKind;                    // "Day Yield", "Month Yield" or "Year Yield"
    std::u16string m_strYieldUnit;                    // "kWh", "MWh", "GWh" or "TWh"
    std::u16string m_strSunshineLocation = u"Zurich-Kloten";
    int m_nRadiation = 800;                           // W/m²
    int m_nSystemType = 0;                            // 0 photovoltaic, 1 thermal
    int m_nScaling = 0;                               // bar-chart scale choice, 0 automatic
    int m_nReserved = 0;
};
