#pragma once

#include <array>
#include <streambuf>

// Standard output's buffer for heliora-cli: writes to file descriptor 1 and keeps the
// reason of the first write that failed (errno), which the standard stream loses.
class OutputBuffer : public std::streambuf {
public:
    OutputBuffer() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }
    ~OutputBuffer() override { sync(); }

    // 0 while every write succeeded, otherwise the errno of the first that failed.
    int Error() const { return m_nError; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    // Writes the buffered bytes out; false (the error kept) when that failed.
    bool Drain();

    std::array<char, 1 << 16> m_buffer;
    int m_nError = 0;
};
