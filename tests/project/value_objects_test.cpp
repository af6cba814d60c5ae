/*
 * Checks the byte records of the small value classes and the splitting of decimal degrees. Store
 * and Load run an object's Serialize against an archive in memory, so each test can state the
 * exact bytes it expects or supplies. One Serialize serves both directions, and the way the
 * archive was constructed decides which.
 */
#include "project/value_objects.h"

#include <gtest/gtest.h>

#include <cmath>

#include <sstream>

#include "byte_builder.h"
#include "project/archive.h"

namespace {

// Takes a reference that is not const because storing can change the object: it sets a point's
// reserved word to 0.
std::string Store(CObject& object) {
    CArchive ar;
    object.Serialize(ar);
    return ar.Bytes();
}

// An archive built on a stream loads. If the bytes run out, ArchiveError passes through to the
// caller and the object keeps the fields read so far.
void Load(CObject& object, const std::string& bytes) {
    std::istringstream in(bytes);
    CArchive ar(in);
    object.Serialize(ar);
}

TEST(ValueObjects, StoredRecords) {
    CAngle angle;
    angle.m_nDegrees = 8;
    angle.m_nMinutes = 31;
    angle.m_dValue = 8 + 31 / 60.0;
    angle.m_dRadians = angle.m_dValue * 6.283185307179586 / 360;
    EXPECT_EQ(Store(angle),
              ByteBuilder().Int(0).Int(8).Int(31).Int(0).Double(angle.m_dValue).Double(angle.m_dRadians).str());

    CTimeZone zone;
    zone.m_nSign = 1;
    zone.m_dHours = 5.5;
    zone.m_bDST = 1;
    EXPECT_EQ(Store(zone), ByteBuilder().Int(1).Double(5.5).Int(1).Double(0).Int(0).str());
    // Three integers and two doubles without padding: 3 * 4 + 2 * 8 = 28.
    EXPECT_EQ(Store(zone).size(), 28u);

    CDate date;
    // A new date has day 1, while its other fields are 0.
    EXPECT_EQ(Store(date), ByteBuilder().Int(0).Int(0).Int(1).Int(0).Int(0).Int(0).str());

    CPointObj point(120, 15);
    EXPECT_EQ(Store(point), ByteBuilder().Int(0).Int(120).Int(15).str());
}

TEST(ValueObjects, PointKeepsItsLoadedReservedWordUntilStored) {
    CPointObj point;
    Load(point, ByteBuilder().Int(7).Int(120).Int(15).str());
    EXPECT_EQ(point.m_nReserved, 7);
    EXPECT_EQ(point.m_nX, 120);
    EXPECT_EQ(point.m_nY, 15);
    EXPECT_EQ(Store(point), ByteBuilder().Int(0).Int(120).Int(15).str());
    EXPECT_EQ(point.m_nReserved, 0);
}

TEST(ValueObjects, TruncatedRecordKeepsWhatWasRead) {
    CDate date;
    // Eight bytes cover year and month only; reading the day throws, so it keeps its initial 1.
    EXPECT_THROW(Load(date, ByteBuilder().Int(2021).Int(5).str()), ArchiveError);
    EXPECT_EQ(date.m_nYear, 2021);
    EXPECT_EQ(date.m_nMonth, 5);
    EXPECT_EQ(date.m_nDay, 1);
}

TEST(ValueObjects, RuntimeClassNames) {
    EXPECT_STREQ(CPointObj().GetRuntimeClass()->m_lpszClassName, "CPointObj");
    EXPECT_STREQ(CAngle().GetRuntimeClass()->m_lpszClassName, "CAngle");
    EXPECT_EQ(CDate().GetRuntimeClass()->m_wSchema, 1);
}

TEST(SplitDecimalDegrees, WholeDegreesRoundedMinutesAndHemisphere) {
    struct Case {
        double value;
        int maxDegrees, degrees, minutes, hemisphere;
    };
    // Minutes are the fraction times 60, rounded: 0.92 * 60 = 55.2 gives 55. For 8.9999 they round
    // from 59.994 to 60, which has to carry to 9 degrees 0 minutes. With -0.25 the degrees are 0,
    // so only the hemisphere, 1 for negative values, keeps the sign.
    for (const Case& c : {Case{-33.92, 90, 33, 55, 1}, Case{18.42, 180, 18, 25, 0}, Case{47.5833, 90, 47, 35, 0},
                          Case{-0.25, 180, 0, 15, 1}, Case{8.9999, 180, 9, 0, 0}, Case{-90, 90, 90, 0, 1}}) {
        const std::optional<DegreesAndMinutes> split = SplitDecimalDegrees(c.value, c.maxDegrees);
        ASSERT_TRUE(split) << c.value;
        EXPECT_EQ(split->degrees, c.degrees) << c.value;
        EXPECT_EQ(split->minutes, c.minutes) << c.value;
        EXPECT_EQ(split->hemisphere, c.hemisphere) << c.value;
    }
    // The limit itself is allowed, as -90 above shows, but nothing beyond it in either direction.
    EXPECT_FALSE(SplitDecimalDegrees(90.5, 90));
    EXPECT_FALSE(SplitDecimalDegrees(-181, 180));
    // NaN compares false with every limit, so a plain range comparison would let it through.
    EXPECT_FALSE(SplitDecimalDegrees(std::nan(""), 90));
}

}  // namespace
