#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "project/object.h"

// Error of a loading archive (or of writing one out), with the framework's message.
class ArchiveError : public std::runtime_error {
public:
    enum Cause {
        kEndOfFile,   // the data end early
        kBadClass,    // a class name that matches no expected class
        kBadSchema,   // a stored schema other than the class's
        kBadFormat,   // a class or object number that names nothing usable
        kDiskFull,    // a failure while writing
    };

    explicit ArchiveError(Cause cause);

    Cause GetCause() const { return m_cause; }
    // The message naming the file as given; an archive that is not a file is "an unnamed file".
    std::u16string Message(const std::u16string& file = u"an unnamed file") const { return Text(m_cause, file); }

private:
    static std::u16string Text(Cause cause, const std::u16string& file);

    Cause m_cause;
};

// The project file's archive: stores into a byte buffer or loads from a stream, in the
// little-endian encodings of the framework's object serialisation. Every Transfer stores
// or loads, as the direction says, so a record lists its fields once.
class CArchive {
public:
    // A storing archive; its bytes are collected in Bytes().
    CArchive();
    // A loading archive over the stream.
    explicit CArchive(std::istream& in);

    bool IsStoring() const { return m_in == nullptr; }
    const std::string& Bytes() const { return m_out; }

    void Transfer(int32_t& value);
    void Transfer(double& value);
    void Transfer(uint16_t& value);
    void Transfer(std::u16string& text);

    // An object list: the element count, then each element as a tagged object.
    // Loading appends the elements to the list.
    template <class T>
    void TransferObjectList(std::vector<T>& list) {
        if (IsStoring()) {
            WriteCount(list.size());
            for (T& element : list) {
                WriteObjectTag(T::GetThisClass());
                element.Serialize(*this);
            }
        } else {
            const uint32_t count = ReadCount();
            for (uint32_t i = 0; i < count; ++i) {
                ReadObjectTag(T::GetThisClass());
                T element;
                element.Serialize(*this);
                list.push_back(element);
            }
        }
    }

private:
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadDword();
    void WriteWord(uint16_t word);
    void WriteDword(uint32_t dword);

    void StoreText(const std::u16string& text);
    std::u16string LoadText();

    void WriteCount(size_t count);
    uint32_t ReadCount();
    // Writes the tag of a new object of the class: the class itself the first time, its number after.
    void WriteObjectTag(const CRuntimeClass& runtimeClass);
    // Reads the tag of the next list element, which must be a new object of the class.
    void ReadObjectTag(const CRuntimeClass& runtimeClass);

    std::istream* m_in = nullptr;
    std::string m_out;
    // Classes and objects share one numbering from 1 (0 is the missing object).
    // Storing: the classes written so far with their numbers, and the next number.
    std::vector<std::pair<const CRuntimeClass*, uint32_t>> m_storedClasses;
    uint32_t m_nMapCount = 1;
    // Loading: per number read so far, its class, or null for an object (and for 0).
    std::vector<const CRuntimeClass*> m_loadedNumbers;
};
