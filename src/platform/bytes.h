#pragma once
// Bounds-checked little-endian byte reader and writer.
//
// Every outside input (project files, datagrams, serial replies, pictures)
// enters through ByteReader. A read past the end never touches memory outside
// the buffer: it sets a sticky error, returns zero/empty, and every later read
// fails too, so a parser can read a whole record and check ok() once.

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data), size) {}
    explicit ByteReader(std::string_view bytes)
        : data_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}

    bool ok() const { return !failed_; }
    bool failed() const { return failed_; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }
    bool atEnd() const { return remaining() == 0; }

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint64_t u64();

    // Copies n bytes; on a short buffer returns empty and fails.
    std::string bytes(std::size_t n);
    // A view of the next n bytes without copying; empty and failed when short.
    std::span<const std::uint8_t> view(std::size_t n);
    // Advances n bytes; fails when short.
    bool skip(std::size_t n);
    // Peeks the next byte without consuming it; fails (sticky) when at the end.
    std::uint8_t peekU8();

    // Marks the reader as failed (a parser found a bad value).
    void fail() { failed_ = true; }

private:
    bool need(std::size_t n);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

class ByteWriter {
public:
    void u8(std::uint8_t v)
    {
        char* p = grow(1);
        p[0] = static_cast<char>(v);
    }
    void u16(std::uint16_t v) { appendLittleEndian<2>(v); }
    void u32(std::uint32_t v) { appendLittleEndian<4>(v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v) { appendLittleEndian<8>(v); }
    void bytes(std::string_view b)
    {
        if (!b.empty())
            std::memcpy(grow(b.size()), b.data(), b.size());
    }
    void bytes(std::span<const std::uint8_t> b)
    {
        bytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    // Overwrites four bytes at an earlier position (for lengths known later).
    void patchU32(std::size_t at, std::uint32_t v);

    std::size_t size() const { return len_; }
    std::span<const std::uint8_t> data() const
    {
        return {reinterpret_cast<const std::uint8_t*>(buf_.data()), len_};
    }
    const std::string& str() const
    {
        buf_.resize(len_);
        return buf_;
    }
    // Hands the bytes over without copying; the writer is empty afterwards.
    std::string take()
    {
        buf_.resize(len_);
        len_ = 0;
        return std::move(buf_);
    }
    void reserve(std::size_t n)
    {
        if (n > buf_.size())
            buf_.resize(n);
    }

private:
    // Room for n more bytes; the buffer grows geometrically and is cut to
    // the written length when handed out.
    char* grow(std::size_t n)
    {
        if (buf_.size() - len_ < n)
            buf_.resize(std::max(buf_.size() * 2, len_ + n));
        char* p = buf_.data() + len_;
        len_ += n;
        return p;
    }

    template <int N, class T>
    void appendLittleEndian(T v)
    {
        char* p = grow(N);
        for (int i = 0; i < N; ++i)
            p[i] = static_cast<char>(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    mutable std::string buf_;
    std::size_t len_ = 0;
};

} // namespace qm
