/*
 * Checks the yield record's file layout, its round trip and the defaults of each system type. The
 * layout tests store to an archive in memory and compare with bytes built field by field, so a
 * field moved or left out shows at once. The elevation in radians stands apart: it is not stored,
 * and DerivePanelElevationRad must be called after loading to bring it in line with the degrees.
 */
#include "project/yparam.h"

#include <gtest/gtest.h>

#include <sstream>

#include "byte_builder.h"
#include "project/archive.h"

namespace {

TEST(YParam, NewRecordStoresTheDefaultsInFileOrder) {
    CYParam yield;
    // Set to show that the record is written with 0 here, whatever the object holds.
    yield.m_nReserved = 4;
    CArchive ar;
    yield.Serialize(ar);
    ByteBuilder expected;
    expected.Int(0).Int(180).Double(3.141592653589793).Int(45).Double(45.0)
        .Text(u"1.00").Double(1.0).Text(u"3").Int(3).Double(2.51).Text(u"230").Int(230).Int(75)
        .Text(u"4.0").Double(4.0).Text(u"3.2").Double(3.2).Int(1).Int(1).Int(0);
    for (int sunshine : {18, 28, 35, 40, 41, 45, 50, 49, 42, 29, 19, 14}) expected.Int(sunshine);
    expected.Int(0).Int(1)
        .Text(u"").Text(u"").Text(u"1").Text(u"")
        .Text(u"").Double(0.0).Text(u"").Text(u"")
        .Text(u"Zurich-Kloten").Int(800).Int(0).Int(0);
    EXPECT_EQ(ar.Bytes(), expected.str());
    // The default 45 degrees in radians, pi / 4.
    EXPECT_EQ(yield.m_dPanelElevationRad, 0.7853981633974483);
}

// Panels per row before rows, each where the file has it: distinct values show a swap.
TEST(YParam, PanelsPerRowAndRowsKeepTheirPlaces) {
    CYParam yield;
    yield.m_nPanelsPerRow = 3;
    yield.m_nRows = 7;
    CArchive ar;
    yield.Serialize(ar);
    ByteBuilder expected;
    expected.Int(0).Int(180).Double(3.141592653589793).Int(45).Double(45.0)
        .Text(u"1.00").Double(1.0).Text(u"3").Int(3).Double(2.51).Text(u"230").Int(230).Int(75)
        .Text(u"4.0").Double(4.0).Text(u"3.2").Double(3.2).Int(3).Int(7).Int(0);
    // Only the start of the record up to these fields is compared; the rest is covered by the test
    // above.
    EXPECT_EQ(ar.Bytes().substr(0, expected.str().size()), expected.str());
    CYParam loaded;
    std::istringstream in(ar.Bytes());
    CArchive loading(in);
    loaded.Serialize(loading);
    EXPECT_EQ(loaded.m_nPanelsPerRow, 3);
    EXPECT_EQ(loaded.m_nRows, 7);
}

TEST(YParam, LoadingTakesEveryFieldButTheElevationRadians) {
    CYParam source;
    // The elevation is held as an integer and as a double, both stored, so both are set to the
    // same 30 degrees.
    source.m_nPanelElevation = 30;
    source.m_dPanelElevation = 30.0;
    source.m_strYield = u"12.345";
    CArchive ar;
    source.Serialize(ar);
    std::string bytes = ar.Bytes();
    // The record begins with the reserved integer, low byte first, so this makes it 7.
    bytes[0] = 7;  // a reserved word that is not 0

    CYParam loaded;
    std::istringstream in(bytes);
    CArchive loading(in);
    loaded.Serialize(loading);
    EXPECT_EQ(loaded.m_nReserved, 7);
    EXPECT_EQ(loaded.m_dPanelElevation, 30.0);
    EXPECT_EQ(loaded.m_strYield, u"12.345");
    // Still pi / 4 from construction, although the degrees are now 30.
    EXPECT_EQ(loaded.m_dPanelElevationRad, 0.7853981633974483);  // the file does not hold it
    loaded.DerivePanelElevationRad();
    EXPECT_DOUBLE_EQ(loaded.m_dPanelElevationRad, 3.141592653589793 / 6);

    CArchive again;
    loaded.Serialize(again);
    // The loaded 7 is written as 0 again, so the result equals the bytes from before the patch.
    EXPECT_EQ(again.Bytes(), ar.Bytes());
}

// Calls SetTypeDefaults for three system types in turn on one object, so each step starts from the
// values the previous one left.
TEST(YParam, TypeDefaults) {
    CYParam yield;
    yield.m_nSystemType = 1;
    // These three values differ from the defaults of type 1 and must be overwritten: 60 by 75, 3.0
    // by 2.51 and 6 by 32.
    yield.m_nGrossEfficiency = 60;
    yield.m_dGrossSurface = 3.0;
    yield.m_nBypassDiodes = 6;
    yield.SetTypeDefaults();
    EXPECT_EQ(yield.m_nBypassDiodes, 32);  // the strip count of row shading for thermal collectors
    EXPECT_EQ(yield.m_nPmpp, 230);
    EXPECT_EQ(yield.m_nGrossEfficiency, 75);
    EXPECT_EQ(yield.m_dGrossSurface, 2.51);

    yield.m_nSystemType = 0;
    yield.m_strPmppOrEfficiency = u"999";
    yield.SetTypeDefaults();
    // The 32 left by type 1 has to go back to 3, in the number and in its text.
    EXPECT_EQ(yield.m_nBypassDiodes, 3);
    EXPECT_EQ(yield.m_strDiodesOrSurface, u"3");
    EXPECT_EQ(yield.m_strPmppOrEfficiency, u"230");
    EXPECT_EQ(yield.m_nGrossEfficiency, 75);

    yield.m_nSystemType = 2;
    yield.m_nGrossEfficiency = 10;
    yield.SetTypeDefaults();
    // Type 2 leaves the efficiency alone: 10 stays and does not become 75.
    EXPECT_EQ(yield.m_nGrossEfficiency, 10);
}

}  // namespace
