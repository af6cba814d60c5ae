/*
 * Collects output in memory and hands it to the standard output descriptor when the buffer fills
 * or is flushed. The first write error is kept, and later data are dropped.
 */
#include "cli/output_buffer.h"

#include <unistd.h>

#include <cerrno>

bool OutputBuffer::Drain() {
    const char* data = pbase();
    size_t size = static_cast<size_t>(pptr() - pbase());
    while (size > 0 && m_nError == 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size);
        if (written < 0) {
            // An interrupted write is simply tried again; any other error ends the loop through
            // its condition.
            if (errno != EINTR) m_nError = errno;
            continue;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_nError == 0;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type ch) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int OutputBuffer::sync() { return Drain() ? 0 : -1; }
