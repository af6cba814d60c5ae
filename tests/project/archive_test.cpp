/*
 * Pins the byte format of CArchive by storing values and comparing them with bytes built by hand,
 * and by loading such bytes back. The same Transfer calls serve both directions: an archive made
 * without a stream stores, one made on a stream loads. The helpers wrap one text or one point
 * list, so that the tests for length forms, object tags and malformed input can work on plain byte
 * strings.
 */
#include "project/archive.h"

#include <gtest/gtest.h>

#include <sstream>

#include "byte_builder.h"
#include "project/value_objects.h"

namespace {

std::string StoreText(const std::u16string& text) {
    CArchive ar;
    // Transfer takes a reference it may write to, since the same call also loads, so the constant
    // argument has to be copied first.
    std::u16string copy = text;
    ar.Transfer(copy);
    return ar.Bytes();
}

std::u16string LoadText(const std::string& bytes) {
    std::istringstream in(bytes);
    CArchive ar(in);
    std::u16string text;
    ar.Transfer(text);
    return text;
}

std::vector<CPointObj> LoadPoints(const std::string& bytes) {
    std::istringstream in(bytes);
    CArchive ar(in);
    // Loading a list appends to what is there, so the vector has to start empty for the result to
    // be the file's points alone.
    std::vector<CPointObj> points;
    ar.TransferObjectList(points);
    return points;
}

// The message of the archive error that loading the bytes as a point list raises.
std::string PointListError(const std::string& bytes) {
    try {
        LoadPoints(bytes);
    } catch (const ArchiveError& error) {
        return error.what();
    }
    // A load that wrongly succeeds gives this text, which matches no expected message, so the
    // comparison fails and shows what happened.
    return "no error";
}

TEST(Archive, PrimitivesAreLittleEndian) {
    CArchive ar;
    int32_t number = -2;
    double value = 400.0;
    uint16_t word = 0x1234;
    ar.Transfer(number);
    ar.Transfer(value);
    ar.Transfer(word);
    // −2 is FE FF FF FF in two's complement, 400.0 is the IEEE double 0x4079000000000000 with its
    // low byte first, and 0x1234 becomes 34 12.
    EXPECT_EQ(ar.Bytes(), ByteBuilder().Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x79, 0x40, 0x34, 0x12}).str());

    std::istringstream in(ar.Bytes());
    CArchive loading(in);
    int32_t number2 = 0;
    double value2 = 0;
    uint16_t word2 = 0;
    loading.Transfer(number2);
    loading.Transfer(value2);
    loading.Transfer(word2);
    EXPECT_EQ(number2, -2);
    EXPECT_EQ(value2, 400.0);
    EXPECT_EQ(word2, 0x1234);
}

TEST(Archive, TextLengthForms) {
    // FF FE FF marks a text of 16-bit units; the length follows, in units and not in bytes.
    EXPECT_EQ(StoreText(u""), ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0x00}).str());
    // 254 is the longest length that fits the single byte, because FF there announces a longer
    // form. The data is 2 × 254 = 508 bytes after a 4-byte head.
    const std::string short254 = StoreText(std::u16string(254, u'a'));
    EXPECT_EQ(short254.substr(0, 4), ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0xFE}).str());
    EXPECT_EQ(short254.size(), 4u + 508);
    // From 255 on, the byte FF is followed by the length as a word, which makes the head 6 bytes.
    const std::string long255 = StoreText(std::u16string(255, u'a'));
    EXPECT_EQ(long255.substr(0, 6), ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}).str());
    EXPECT_EQ(long255.size(), 6u + 510);
    // 0xFFFE already takes the 32-bit form: FF, the word 0xFFFF, then the length. As a word after
    // FF it would read FF FE FF, the same bytes as the 16-bit marker.
    const std::string huge = StoreText(std::u16string(0xFFFE, u'a'));
    EXPECT_EQ(huge.substr(0, 10), ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}).str());

    // The lengths lie on both sides of each change of form. The euro sign needs both bytes of its
    // unit, so a loader that dropped the high byte would fail; the empty text has no first
    // character to replace.
    for (size_t length : {0, 1, 254, 255, 0xFFFD, 0xFFFE, 70000}) {
        std::u16string text(length, u'x');
        if (length) text[0] = u'\u20AC';
        EXPECT_EQ(LoadText(StoreText(text)), text) << length;
    }
}

TEST(Archive, EightBitTextsAreReadAsWindows1252) {
    EXPECT_EQ(LoadText(ByteBuilder().Bytes({3, 'a', 'b', 'c'}).str()), u"abc");
    // 0x80 is the euro sign in Windows-1252, not U+0080. 0x81 has no character there and is kept
    // as the code point of the same value.
    EXPECT_EQ(LoadText(ByteBuilder().Bytes({3, 0x80, 0xE9, 0x81}).str()), u"\u20AC\u00E9\u0081");
    // FF and a word: 300 characters.
    std::string bytes = ByteBuilder().Bytes({0xFF}).Word(300).str() + std::string(300, 'z');
    EXPECT_EQ(LoadText(bytes), std::u16string(300, u'z'));
    // FF FFFF and a 32-bit length.
    bytes = ByteBuilder().Bytes({0xFF}).Word(0xFFFF).Int(2).str() + "ok";
    EXPECT_EQ(LoadText(bytes), u"ok");
}

TEST(Archive, ForgedLengthsEndAtTheEndOfTheData) {
    const std::string pastEnd = "Attempted to access an unnamed file past its end.";
    // A text claiming four billion characters.
    try {
        // The length reads as 0xFFFFFFFF units while only two follow. Loading has to end in the
        // end-of-file error, not in a failed allocation.
        LoadText(ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0xFF}).Word(0xFFFF).Int(-1).Raw("abcd").str());
        FAIL();
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.what(), pastEnd);
        EXPECT_EQ(error.GetCause(), ArchiveError::kEndOfFile);
    }
    // A list claiming four billion points.
    EXPECT_EQ(PointListError(ByteBuilder().Word(0xFFFF).Int(-1).str()), pastEnd);
}

ByteBuilder NewPointClass(int schema = 1, const std::string& name = "CPointObj") {
    // The tag 0xFFFF introduces a class not seen before in the archive: schema, name length and
    // name, with no terminating zero. For CPointObj that is 6 + 9 = 15 bytes.
    return std::move(ByteBuilder().Word(0xFFFF).Word(schema).Word(name.size()).Raw(name));
}

TEST(Archive, ObjectListFraming) {
    CArchive ar;
    std::vector<CPointObj> points = {CPointObj(120, 15), CPointObj(240, 7)};
    ar.TransferObjectList(points);
    // Classes and objects share one numbering from 1: the class is 1 and the first point 2. The
    // second point therefore names its class as 0x8001, the number with the top bit set, stored as
    // 01 80. In all 2 + 15 + 12 + 2 + 12 = 43 bytes.
    const std::string expected = ByteBuilder()
                                     .Word(2)
                                     .Raw(NewPointClass().str())
                                     .Int(0).Int(120).Int(15)
                                     .Bytes({0x01, 0x80})
                                     .Int(0).Int(240).Int(7)
                                     .str();
    EXPECT_EQ(ar.Bytes(), expected);
    EXPECT_EQ(ar.Bytes().size(), 43u);

    const std::vector<CPointObj> loaded = LoadPoints(expected);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].m_nX, 240);
    EXPECT_EQ(loaded[1].m_nY, 7);

    CArchive empty;
    std::vector<CPointObj> none;
    empty.TransferObjectList(none);
    // An empty list is its zero count alone, with no class description.
    EXPECT_EQ(empty.Bytes(), std::string(2, '\0'));
}

TEST(Archive, LargeListsAndBigClassTags) {
    // 0xFFFF elements or more: the word 0xFFFF and a 32-bit count.
    std::vector<CPointObj> points(70000, CPointObj(1, 2));
    CArchive ar;
    ar.TransferObjectList(points);
    EXPECT_EQ(ar.Bytes().substr(0, 6), ByteBuilder().Word(0xFFFF).Int(70000).str());
    EXPECT_EQ(LoadPoints(ar.Bytes()).size(), 70000u);

    // A class may also be named by 0x7FFF and its number with bit 31 set.
    const std::string bigTag = ByteBuilder()
                                   .Word(2)
                                   .Raw(NewPointClass().str())
                                   .Int(0).Int(1).Int(2)
                                   .Word(0x7FFF).Int(int32_t(0x80000001u))
                                   .Int(0).Int(3).Int(4)
                                   .str();
    const std::vector<CPointObj> loaded = LoadPoints(bigTag);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].m_nX, 3);
}

TEST(Archive, ObjectRuleViolations) {
    // One complete point: its class takes number 1 and the object number 2, which the cases below
    // refer back to.
    const ByteBuilder first = std::move(ByteBuilder().Raw(NewPointClass().str()).Int(0).Int(1).Int(2));
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // A header that must be refused has no object data after it, so a loader that accepted it
    // would run into the end of the data and report that message instead. A tag of 0 stands for no
    // object, and 2 without the top bit for the point already read; a point list takes neither.
    // 0x8002 fails because number 2 is an object, not a class.
    const Case cases[] = {
        {"other class", ByteBuilder().Word(1).Raw(NewPointClass(1, "CAngle").str()).str(),
         "an unnamed file contained an unexpected object."},
        {"unknown class", ByteBuilder().Word(1).Raw(NewPointClass(1, "CFoo").str()).str(),
         "an unnamed file contained an unexpected object."},
        {"name of 64 characters", ByteBuilder().Word(1).Raw(NewPointClass(1, std::string(64, 'C')).str()).str(),
         "an unnamed file contained an unexpected object."},
        {"schema 2", ByteBuilder().Word(1).Raw(NewPointClass(2).str()).str(),
         "an unnamed file contains an incorrect schema."},
        {"missing object", ByteBuilder().Word(1).Word(0).str(), "an unnamed file has a bad format."},
        {"earlier object", ByteBuilder().Word(2).Raw(first.str()).Word(2).str(), "an unnamed file has a bad format."},
        {"class never read", ByteBuilder().Word(1).Word(0x8001).str(), "an unnamed file has a bad format."},
        {"object as class", ByteBuilder().Word(2).Raw(first.str()).Word(0x8002).str(),
         "an unnamed file has a bad format."},
        {"truncated point", ByteBuilder().Word(1).Raw(NewPointClass().str()).Int(0).str(),
         "Attempted to access an unnamed file past its end."},
    };
    for (const Case& c : cases) EXPECT_EQ(PointListError(c.bytes), c.message) << c.what;
}

}  // namespace
