/*
 * Out-of-line reads pass one bounds check before touching the data; the writer's growth and
 * back-patching work on a buffer that may be larger than the bytes written.
 */
#include "platform/bytes.h"

#include <stdexcept>

namespace qm {

bool ByteReader::need(std::size_t n)
{
    // pos_ never exceeds the size, so the subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (failed_ || n > data_.size() - pos_) {
        failed_ = true;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::peekU8()
{
    if (!need(1))
        return 0;
    return data_[pos_];
}

std::uint64_t ByteReader::u64()
{
    if (!need(8))
        return 0;
    std::uint64_t v = 0;
    // Takes the highest byte first: bytes 01 02 and then six zeros give 0x0201.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 8;
    return v;
}

std::string ByteReader::bytes(std::size_t n)
{
    if (!need(n))
        return {};
    std::string out(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return out;
}

std::span<const std::uint8_t> ByteReader::view(std::size_t n)
{
    if (!need(n))
        return {};
    auto out = data_.subspan(pos_, n);
    pos_ += n;
    return out;
}

bool ByteReader::skip(std::size_t n)
{
    if (!need(n))
        return false;
    pos_ += n;
    return true;
}

void ByteWriter::expand(std::size_t n)
{
    // len_ + n covers an empty buffer and requests larger than a doubling.
    buf_.resize(std::max(buf_.size() * 2, len_ + n));
}

void ByteWriter::patchU32(std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        const std::size_t index = at + static_cast<std::size_t>(i);
        if (index >= len_)
            throw std::out_of_range("patch past the written bytes");
        buf_[index] = static_cast<char>(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

} // namespace qm
