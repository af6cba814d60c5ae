/*
 * Checks how a CAParam is stored, loaded and reset to its default site. One test compares a fresh
 * record's bytes with a layout built by hand, the next loads patched bytes into a record already
 * in use and stores it again, and the last separates the fields SetDefaultSite resets from those
 * it leaves alone.
 */
#include "project/aparam.h"

#include <gtest/gtest.h>

#include <sstream>

#include "byte_builder.h"
#include "project/archive.h"

namespace {

TEST(AParam, FreshRecordStores) {
    CAParam site;
    CArchive ar;
    site.Serialize(ar);
    // A fresh date is six integers, 24 bytes, with only the third set to 1.
    const ByteBuilder date = std::move(ByteBuilder().Int(0).Int(0).Int(1).Int(0).Int(0).Int(0));
    // The bytes before the list's count word come to 164: 32 each for longitude and latitude, 28
    // for the time zone and 3 × 24 for the dates.
    const std::string expected = ByteBuilder()
                                     .Int(0).Int(8).Int(31).Int(0).Double(0).Double(0)
                                     .Int(0).Int(47).Int(35).Int(0).Double(0).Double(0)
                                     .Int(0).Double(1.0).Int(0).Double(0).Int(0)
                                     .Raw(date.str()).Raw(date.str()).Raw(date.str())
                                     .Word(0)
                                     .Int(0)
                                     .Text(u"Eglisau, Switzerland")
                                     .Double(400.0)
                                     .Text(u"").Text(u"").Text(u"").Text(u"")
                                     .Int(0)
                                     .str();
    EXPECT_EQ(ar.Bytes(), expected);
}

TEST(AParam, LoadingAppendsHorizonPointsAndStoresReservedAsZero) {
    CAParam source;
    source.m_horizonPoints = {CPointObj(0, 5), CPointObj(360, 5)};
    source.m_strHorizonFile = u"hills.hor";
    CArchive ar;
    source.Serialize(ar);
    std::string bytes = ar.Bytes();
    // Nothing before the list varies in length, so 164 holds for any site. The integer is
    // little-endian, so setting its first byte to 9 makes the whole value 9.
    const size_t reservedOffset = 164 + 43;  // after the 43 bytes of a two-point list
    bytes[reservedOffset] = 9;

    CAParam target;
    // A point already present tells appending from replacing: 1 + 2 gives three, with the file's
    // last point at index 2.
    target.m_horizonPoints = {CPointObj(1, 1)};
    std::istringstream in(bytes);
    CArchive loading(in);
    target.Serialize(loading);
    ASSERT_EQ(target.m_horizonPoints.size(), 3u);
    EXPECT_EQ(target.m_horizonPoints[2].m_nX, 360);
    EXPECT_EQ(target.m_strHorizonFile, u"hills.hor");
    EXPECT_EQ(target.m_nReserved, 9);

    // With the extra point gone the list equals the source's, so identical bytes prove that the
    // reserved 9 went out as 0.
    target.m_horizonPoints.erase(target.m_horizonPoints.begin());
    CArchive again;
    target.Serialize(again);
    EXPECT_EQ(again.Bytes(), ar.Bytes());
}

TEST(AParam, Presets) {
    CAParam site;
    site.m_strSiteName = u"Elsewhere";
    site.m_date.m_nYear = 2024;
    site.m_longitude.m_nHemisphere = 1;
    site.m_longitude.m_dValue = -3.0;
    site.m_timeZone.m_bDST = 1;
    site.m_strSunrise = u" 6:00";
    site.SetDefaultSite();
    EXPECT_EQ(site.m_strSiteName, u"Eglisau, Switzerland");
    EXPECT_EQ(site.m_longitude.m_nHemisphere, 0);
    EXPECT_EQ(site.m_longitude.m_nDegrees, 8);
    EXPECT_EQ(site.m_latitude.m_nMinutes, 35);
    EXPECT_EQ(site.m_timeZone.m_bDST, 0);
    EXPECT_EQ(site.m_timeZone.m_dHours, 1.0);
    // Untouched: the date, the derived values and the texts.
    EXPECT_EQ(site.m_date.m_nYear, 2024);
    EXPECT_EQ(site.m_longitude.m_dValue, -3.0);
    EXPECT_EQ(site.m_strSunrise, u" 6:00");
}

}  // namespace
