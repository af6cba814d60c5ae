/*
 * Checks the refraction record's file layout and its two panel presets. A record is stored to an
 * archive in memory, compared byte by byte and read back into a second one. Texts and numbers are
 * separate fields and need not agree, so the tests look at both.
 */
#include "project/rparam.h"

#include <gtest/gtest.h>

#include <sstream>

#include "byte_builder.h"
#include "project/archive.h"

namespace {

TEST(RParam, DefaultsStoreInFileOrder) {
    CRParam refraction;
    // Storing writes the reserved word as 0 and also clears it in the object, hence the check
    // after the save.
    refraction.m_nReserved = 5;
    CArchive ar;
    refraction.Serialize(ar);
    EXPECT_EQ(ar.Bytes(), ByteBuilder()
                              .Int(0)
                              .Int(1).Text(u"1.380").Double(1.415)
                              .Text(u"1.520").Double(1.52)
                              .Text(u"1.491").Double(1.491)
                              .Int(1).Text(u"2.094").Double(2.094)
                              .Text(u"3.493").Double(3.493)
                              .str());
    EXPECT_EQ(refraction.m_nReserved, 0);

    CRParam loaded;
    // Moves the record away from its defaults first; otherwise the checks after loading would hold
    // even if nothing had been read.
    loaded.ApplyPanelType(1);
    std::istringstream in(ar.Bytes());
    CArchive loading(in);
    loaded.Serialize(loading);
    EXPECT_EQ(loaded.m_strPanelArcIndex, u"1.380");
    EXPECT_EQ(loaded.m_dPanelArcIndex, 1.415);
    EXPECT_EQ(loaded.m_dCellIndex, 3.493);
}

TEST(RParam, PanelTypePresets) {
    CRParam refraction;
    refraction.m_nReserved = 3;
    refraction.ApplyPanelType(1);
    EXPECT_EQ(refraction.m_bPanelArc, 1);
    EXPECT_EQ(refraction.m_strPanelArcIndex, u"1.380");
    // The preset changes the number from 1.415 to 1.52 but leaves the text at 1.380.
    EXPECT_EQ(refraction.m_dPanelArcIndex, 1.52);
    EXPECT_EQ(refraction.m_strEvaIndex, u"1.000");
    EXPECT_EQ(refraction.m_dEvaIndex, 1.0);
    EXPECT_EQ(refraction.m_bCellArc, 0);
    EXPECT_EQ(refraction.m_strCellArcIndex, u"1.000");
    EXPECT_EQ(refraction.m_strCellIndex, u"1.000");
    EXPECT_EQ(refraction.m_dCellIndex, 1.0);
    EXPECT_EQ(refraction.m_nReserved, 3);

    refraction.ApplyPanelType(2);  // no such type: nothing changes
    EXPECT_EQ(refraction.m_dPanelArcIndex, 1.52);

    // Going back to type 0 has to restore each value that type 1 changed, not only the flags.
    refraction.ApplyPanelType(0);
    EXPECT_EQ(refraction.m_dPanelArcIndex, 1.415);
    EXPECT_EQ(refraction.m_strEvaIndex, u"1.491");
    EXPECT_EQ(refraction.m_bCellArc, 1);
    EXPECT_EQ(refraction.m_dCellArcIndex, 2.094);
}

}  // namespace
