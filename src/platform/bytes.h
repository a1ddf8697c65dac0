#pragma once
// Bounds-checked little-endian byte reader and writer.
//
// Every outside input (project files, datagrams, serial replies, pictures)
// enters through ByteReader. A read past the end never touches memory outside
// the buffer: it sets a sticky error, returns zero/empty, and every later read
// fails too, so a parser can read a whole record and check ok() once.

#include <cstddef>
#include <algorithm>
#include <bit>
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

    // The small reads are inline: a parser of thousands of numbers spends
    // its time here.
    std::uint8_t u8()
    {
        if (!has(1)) [[unlikely]]
            return 0;
        return data_[pos_++];
    }
    std::uint16_t u16() { return little<std::uint16_t>(); }
    std::uint32_t u32() { return little<std::uint32_t>(); }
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
    bool has(std::size_t n)
    {
        if (failed_ || n > data_.size() - pos_) [[unlikely]] {
            failed_ = true;
            return false;
        }
        return true;
    }
    template <class T>
    T little()
    {
        if (!has(sizeof(T))) [[unlikely]]
            return 0;
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_.data() + pos_, sizeof(T));
        } else {
            for (std::size_t i = sizeof(T); i-- > 0;)
                v = static_cast<T>((v << 8) | data_[pos_ + i]);
        }
        pos_ += sizeof(T);
        return v;
    }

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
    // Forgets the bytes written and keeps the room (a writer reused for
    // one piece after another).
    void clear() { len_ = 0; }

private:
    // Room for n more bytes; the buffer grows geometrically and is cut to
    // the written length when handed out.
    char* grow(std::size_t n)
    {
        if (buf_.size() - len_ < n) [[unlikely]]
            expand(n);
        char* p = buf_.data() + len_;
        len_ += n;
        return p;
    }
    void expand(std::size_t n);

    template <int N, class T>
    void appendLittleEndian(T v)
    {
        static_assert(sizeof(T) == N);
        char* p = grow(N);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, N);
        } else {
            for (int i = 0; i < N; ++i)
                p[i] = static_cast<char>(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    mutable std::string buf_;
    std::size_t len_ = 0;
};

} // namespace qm
