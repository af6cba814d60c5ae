/*
 * Puts together a byte string to compare with archive data. Word, Int, Double and Text all break
 * down into Bytes, and each adder returns the builder, so calls chain in file order.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

// Builds expected archive bytes in the file's little-endian encodings.
class ByteBuilder {
public:
    ByteBuilder& Bytes(std::initializer_list<int> bytes) {
        for (int byte : bytes) m_bytes.push_back(static_cast<char>(byte));
        return *this;
    }
    ByteBuilder& Word(uint16_t word) { return Bytes({word & 0xFF, word >> 8}); }
    ByteBuilder& Int(int32_t value) {
        // Unsigned, so the shifts bring in zeros: -2 becomes FE FF FF FF.
        const auto bits = static_cast<uint32_t>(value);
        return Bytes({int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)});
    }
    ByteBuilder& Double(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        // The cast keeps the low 32 bits, which come first in the file.
        Int(static_cast<int32_t>(bits));
        return Int(static_cast<int32_t>(bits >> 32));
    }
    // A stored text: FF FE FF, a length byte (texts under 255 units), the units.
    ByteBuilder& Text(const std::u16string& text) {
        Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(text.size())});
        for (char16_t unit : text) Word(unit);
        return *this;
    }
    ByteBuilder& Raw(const std::string& raw) {
        m_bytes += raw;
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};
