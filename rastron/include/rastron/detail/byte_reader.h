// ByteReader: a bounds-checked little-endian reader over a byte span.
//
// Every read checks what is left first and fails, leaving the position where
// it was, when the data is too short; no read ever goes past the end. Used by
// the GIF block walker in librastron and by the BMP parsers of the picture
// class, so it is header-only and depends on the standard library alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace rastron::detail {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Position() const { return m_pos; }
    size_t Size() const { return m_size; }
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }
    // The byte at the current position; only valid while !AtEnd().
    const uint8_t* Here() const { return m_data + m_pos; }

    std::optional<uint8_t> U8() {
        if (Remaining() < 1) return std::nullopt;
        return m_data[m_pos++];
    }
    std::optional<uint16_t> U16() {
        if (Remaining() < 2) return std::nullopt;
        uint16_t v = uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    std::optional<uint32_t> U32() {
        if (Remaining() < 4) return std::nullopt;
        uint32_t v = uint32_t(m_data[m_pos]) | (uint32_t(m_data[m_pos + 1]) << 8) |
                     (uint32_t(m_data[m_pos + 2]) << 16) | (uint32_t(m_data[m_pos + 3]) << 24);
        m_pos += 4;
        return v;
    }
    // Points at the next count bytes and steps over them; null when fewer are left.
    const uint8_t* Bytes(size_t count) {
        if (Remaining() < count) return nullptr;
        const uint8_t* p = m_data + m_pos;
        m_pos += count;
        return p;
    }
    // Steps over count bytes; false (position unchanged) when fewer are left.
    bool Skip(size_t count) {
        if (Remaining() < count) return false;
        m_pos += count;
        return true;
    }
    // Moves to an absolute position; false when it lies past the end.
    bool Seek(size_t position) {
        if (position > m_size) return false;
        m_pos = position;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace rastron::detail
