// BoundedReader and ByteCursor: reads of bytes and big-endian numbers from the readable part of
// an untrusted byte array. A read outside that part gives nothing instead of touching memory.
// Positions are 64-bit, so sums of 32-bit offsets taken from a file cannot overflow.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tz58
{

class BoundedReader
{
public:
    // Reads are allowed in [0, min(limit, bytes.size())).
    BoundedReader(const QByteArray &bytes, std::int64_t limit)
        : data_(reinterpret_cast<const std::uint8_t *>(bytes.constData())),
          limit_(std::clamp<std::int64_t>(limit, 0, bytes.size()))
    {
    }

    std::int64_t limit() const { return limit_; }

    // True when positions pos..pos + count - 1 are all readable.
    bool contains(std::int64_t pos, std::int64_t count) const
    {
        return pos >= 0 && count >= 0 && count <= limit_ && pos <= limit_ - count;
    }

    std::optional<std::uint8_t> byteAt(std::int64_t pos) const
    {
        // The limit is never negative, so one unsigned comparison also refuses a negative pos.
        if (std::uint64_t(pos) >= std::uint64_t(limit_))
            return std::nullopt;
        return data_[pos];
    }

    // Two bytes, high byte first.
    std::optional<std::uint16_t> wordAt(std::int64_t pos) const
    {
        if (!contains(pos, 2))
            return std::nullopt;
        return std::uint16_t(data_[pos] << 8 | data_[pos + 1]);
    }

    // Four bytes, most significant first, as a signed 32-bit value.
    std::optional<std::int32_t> longAt(std::int64_t pos) const
    {
        if (!contains(pos, 4))
            return std::nullopt;
        const std::uint32_t v = std::uint32_t(data_[pos]) << 24 | std::uint32_t(data_[pos + 1]) << 16 |
                                std::uint32_t(data_[pos + 2]) << 8 | std::uint32_t(data_[pos + 3]);
        return std::int32_t(v);
    }

    // The `count` bytes at pos, or nullptr when any of them is outside.
    const std::uint8_t *span(std::int64_t pos, std::int64_t count) const
    {
        return contains(pos, count) ? data_ + pos : nullptr;
    }

    // True when the bytes at pos spell `text` (ASCII, no terminator).
    bool textAt(std::int64_t pos, const char *text) const
    {
        const auto n = std::int64_t(std::strlen(text));
        const std::uint8_t *p = span(pos, n);
        return p && std::memcmp(p, text, std::size_t(n)) == 0;
    }

private:
    const std::uint8_t *data_;
    std::int64_t limit_;
};

// Sequential reads through a BoundedReader. The position moves on whether or not a byte was
// there, so a missing field is skipped and reading goes on with the next one.
class ByteCursor
{
public:
    ByteCursor(const BoundedReader &reader, std::int64_t pos) : reader_(reader), pos_(pos) {}

    std::int64_t pos() const { return pos_; }
    // True once every further read would fall behind the readable part.
    bool exhausted() const { return pos_ >= reader_.limit(); }

    std::optional<std::uint8_t> next() { return reader_.byteAt(pos_++); }
    // The next `count` bytes, or nullptr when any is missing; moves on by `count` either way.
    const std::uint8_t *take(std::int64_t count)
    {
        const std::uint8_t *p = reader_.span(pos_, count);
        pos_ += count;
        return p;
    }
    void skip(std::int64_t count) { pos_ += count; }

private:
    const BoundedReader &reader_;
    std::int64_t pos_;
};

} // namespace tz58
