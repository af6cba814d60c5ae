/*
 * Encodes numbers, texts and lists of tagged objects as little-endian bytes and decodes them
 * again. The constructor settles the direction: without a stream the bytes collect in a buffer,
 * with one they are fetched through Read, which throws when the data run short. Texts and counts
 * begin with a short length that escape values widen. Object tags depend on what came before,
 * because both directions number classes and objects in the same sequence, so lists must be read
 * in the order they were written.
 */
#include "project/archive.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "project/text.h"

namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;    // a class name follows
constexpr uint16_t kClassTag = 0x8000;       // bit 15: the number names a class
constexpr uint16_t kBigObjectTag = 0x7FFF;   // a 32-bit number follows
constexpr uint32_t kBigClassTag = 0x80000000;
constexpr size_t kMaxClassNameLength = 64;   // a stored name must be shorter
constexpr size_t kTextChunk = 4096;          // texts grow by at most this many characters per read

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes keep their own code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t FromCp1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
}

}  // namespace

ArchiveError::ArchiveError(Cause cause)
    : std::runtime_error(ToUtf8(Text(cause, u"an unnamed file"))), m_cause(cause) {}

std::u16string ArchiveError::Text(Cause cause, const std::u16string& file) {
    const char16_t* text = u"";
    switch (cause) {
        case kEndOfFile: text = u"Attempted to access %1 past its end."; break;
        case kBadClass: text = u"%1 contained an unexpected object."; break;
        case kBadSchema: text = u"%1 contains an incorrect schema."; break;
        case kBadFormat: text = u"%1 has a bad format."; break;
        case kDiskFull: text = u"Disk full while accessing %1."; break;
    }
    return ReplacePlaceholder(text, file);
}

CArchive::CArchive() = default;

// Index 0 belongs to the missing object, so the first class read lands at index 1, matching the
// storing side, whose count starts at 1.
CArchive::CArchive(std::istream& in) : m_in(&in) { m_loadedNumbers.push_back(nullptr); }

void CArchive::Write(const void* data, size_t size) { m_out.append(static_cast<const char*>(data), size); }

void CArchive::Read(void* data, size_t size) {
    // Asking for nothing succeeds even at the end of the data; a stored class name of length 0
    // comes this way.
    if (size == 0) return;
    m_in->read(static_cast<char*>(data), static_cast<std::streamsize>(size));
    if (static_cast<size_t>(m_in->gcount()) != size) throw ArchiveError(ArchiveError::kEndOfFile);
}

uint8_t CArchive::ReadByte() {
    uint8_t byte;
    Read(&byte, 1);
    return byte;
}

uint16_t CArchive::ReadWord() {
    uint8_t bytes[2];
    Read(bytes, 2);
    // Put together from single bytes, so the result does not depend on the machine's byte order:
    // 34 12 gives 0x1234.
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t CArchive::ReadDword() {
    uint8_t bytes[4];
    Read(bytes, 4);
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void CArchive::WriteWord(uint16_t word) {
    const uint8_t bytes[2] = {uint8_t(word), uint8_t(word >> 8)};
    Write(bytes, 2);
}

void CArchive::WriteDword(uint32_t dword) {
    const uint8_t bytes[4] = {uint8_t(dword), uint8_t(dword >> 8), uint8_t(dword >> 16), uint8_t(dword >> 24)};
    Write(bytes, 4);
}

void CArchive::Transfer(int32_t& value) {
    if (IsStoring())
        WriteDword(static_cast<uint32_t>(value));
    else
        value = static_cast<int32_t>(ReadDword());
}

void CArchive::Transfer(double& value) {
    uint64_t bits;
    if (IsStoring()) {
        // Copies the bit pattern, not the number, so that every value survives exactly; the low
        // half goes first.
        std::memcpy(&bits, &value, 8);
        WriteDword(static_cast<uint32_t>(bits));
        WriteDword(static_cast<uint32_t>(bits >> 32));
    } else {
        bits = ReadDword();
        bits |= uint64_t(ReadDword()) << 32;
        std::memcpy(&value, &bits, 8);
    }
}

void CArchive::Transfer(uint16_t& value) {
    if (IsStoring())
        WriteWord(value);
    else
        value = ReadWord();
}

void CArchive::Transfer(std::u16string& text) {
    if (IsStoring())
        StoreText(text);
    else
        text = LoadText();
}

// FF FE FF marks UTF-16; then the length: a byte below 255, or FF and a word below
// 0xFFFE, or FF FFFF and a 32-bit length; then the code units.
void CArchive::StoreText(const std::u16string& text) {
    const size_t length = text.size();
    const uint8_t unicodeMark[3] = {0xFF, 0xFE, 0xFF};
    Write(unicodeMark, 3);
    // Lengths 0 to 254 fit the single byte, as 255 is the escape to a word: 300 characters give
    // FF, then 2C 01.
    if (length < 0xFF) {
        const uint8_t byte = static_cast<uint8_t>(length);
        Write(&byte, 1);
    } else {
        const uint8_t byte = 0xFF;
        Write(&byte, 1);
        // The word 0xFFFE is kept out of the lengths because LoadText takes it, after FF, as the
        // UTF-16 mark. A text of 65534 characters therefore already uses the 32-bit form.
        if (length < 0xFFFE) {
            WriteWord(static_cast<uint16_t>(length));
        } else {
            WriteWord(0xFFFF);
            WriteDword(static_cast<uint32_t>(length));
        }
    }
    for (char16_t unit : text) WriteWord(unit);
}

// Accepts texts with the UTF-16 mark and texts of single Windows-1252 bytes without it: FF FE FF
// 02 41 00 42 00 and 02 41 42 both give "AB".
std::u16string CArchive::LoadText() {
    bool wide = false;
    uint32_t length = ReadByte();
    if (length == 0xFF) {
        uint16_t word = ReadWord();
        if (word == 0xFFFE) {
            wide = true;
            length = ReadByte();
            if (length == 0xFF) word = ReadWord();
        }
        // A length still at FF did not fit its byte, and word holds what followed it: read just
        // above for a marked text, or at the start for an unmarked one.
        if (length == 0xFF) length = word < 0xFFFE ? word : ReadDword();
    }

    // Read in chunks, so that a forged length ends at the end of the data instead of
    // reserving memory for it.
    std::u16string text;
    std::string bytes;
    const size_t unitSize = wide ? 2 : 1;
    for (uint32_t done = 0; done < length;) {
        const size_t chunk = std::min<size_t>(kTextChunk, length - done);
        bytes.resize(chunk * unitSize);
        Read(bytes.data(), bytes.size());
        for (size_t i = 0; i < chunk; ++i) {
            const auto* unit = reinterpret_cast<const unsigned char*>(bytes.data()) + i * unitSize;
            text.push_back(wide ? char16_t(unit[0] | unit[1] << 8) : FromCp1252(unit[0]));
        }
        done += static_cast<uint32_t>(chunk);
    }
    return text;
}

void CArchive::WriteCount(size_t count) {
    // Only 0xFFFF is an escape here, so unlike a text length, a count of 65534 still fits the
    // word.
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(static_cast<uint32_t>(count));
    }
}

uint32_t CArchive::ReadCount() {
    const uint16_t word = ReadWord();
    return word != 0xFFFF ? word : ReadDword();
}

// When the first list of an archive holds two elements, the first writes the class name and takes
// number 1 for the class and 2 for itself; the second writes only 0x8001 and takes number 3.
void CArchive::WriteObjectTag(const CRuntimeClass& runtimeClass) {
    // Classes are matched by the address of their description, so a class must hand out the same
    // one each time.
    const auto stored = std::find_if(m_storedClasses.begin(), m_storedClasses.end(),
                                     [&](const auto& entry) { return entry.first == &runtimeClass; });
    if (stored == m_storedClasses.end()) {
        const uint16_t nameLength = static_cast<uint16_t>(std::strlen(runtimeClass.m_lpszClassName));
        WriteWord(kNewClassTag);
        WriteWord(static_cast<uint16_t>(runtimeClass.m_wSchema));
        WriteWord(nameLength);
        Write(runtimeClass.m_lpszClassName, nameLength);
        m_storedClasses.emplace_back(&runtimeClass, m_nMapCount++);
    } else if (stored->second < kBigObjectTag) {
        WriteWord(static_cast<uint16_t>(kClassTag | stored->second));
    } else {
        WriteWord(kBigObjectTag);
        WriteDword(kBigClassTag | stored->second);
    }
    m_nMapCount++;  // the object's own number
}

void CArchive::ReadObjectTag(const CRuntimeClass& runtimeClass) {
    const uint16_t tag = ReadWord();
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t nameLength = ReadWord();
        // The length comes from the data and must be checked before Read fills the fixed array; 63
        // is the longest accepted.
        if (nameLength >= kMaxClassNameLength) throw ArchiveError(ArchiveError::kBadClass);
        char name[kMaxClassNameLength];
        Read(name, nameLength);
        if (std::string_view(name, nameLength) != runtimeClass.m_lpszClassName)
            throw ArchiveError(ArchiveError::kBadClass);
        if (schema != runtimeClass.m_wSchema) throw ArchiveError(ArchiveError::kBadSchema);
        m_loadedNumbers.push_back(&runtimeClass);
    } else {
        // Moves the class bit from 15 to 31, so that short and long tags pass the same checks
        // below: 0x8001 becomes 0x80000001, class 1.
        const uint32_t number = tag == kBigObjectTag ? ReadDword() : (uint32_t(tag & kClassTag) << 16) | (tag & ~kClassTag);
        // A missing object (0) or a second reference to an object read before would put
        // a null or a shared point into a list that owns its points: both are rejected.
        if (!(number & kBigClassTag)) throw ArchiveError(ArchiveError::kBadFormat);
        const uint32_t classNumber = number & ~kBigClassTag;
        // The range test must come before the lookups, since the number is taken from the data. A
        // null entry means that the number belongs to an object, not a class.
        if (classNumber == 0 || classNumber >= m_loadedNumbers.size() || m_loadedNumbers[classNumber] == nullptr)
            throw ArchiveError(ArchiveError::kBadFormat);
        if (m_loadedNumbers[classNumber] != &runtimeClass) throw ArchiveError(ArchiveError::kBadClass);
    }
    // Skipping this entry would shift the numbers of all classes that follow against those the
    // storing side gave them.
    m_loadedNumbers.push_back(nullptr);  // the object's own number
}
