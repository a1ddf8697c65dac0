#pragma once
// Where the pieces of a program's per-area fields come from: their own
// allocation, or, while the project loader fills the program, a part of the
// program's block (AreaBlocks), so that a loaded program takes one
// allocation for all its fields' pieces instead of one a piece. A borrowed
// piece is marked in the low bit of its address; it is never handed to
// another field: a copy or a move makes a piece of its own for it.
//
// The members of PerArea are defined here and made once in records.cpp;
// the loader includes this header for FillingAreas.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "model/records.h"

// While it lives, the per-area pieces that the fields of `program` make on
// first use come from the program's block, made at the first piece it
// serves and sized by what the last filled program took (the loader reads
// the same fields for every program); a piece without room is made on its
// own. The project loader fills each program under one, once its area count
// is read.
class FillingAreas {
public:
    explicit FillingAreas(TjiemuProp& program);
    ~FillingAreas();
    FillingAreas(const FillingAreas&) = delete;
    FillingAreas& operator=(const FillingAreas&) = delete;

    static constexpr std::size_t kPieces = PerArea<std::int32_t>::kPieces;   // areas 1-8 and 9-32

    // Memory for piece `piece` (0 for areas 1-8, 1 for 9-32) of the field
    // at `field`, from the program being filled on this thread; null when
    // no fill covers the field or the block has no room left for it.
    [[gnu::always_inline]] static void* pieceFor(const void* field, std::size_t piece, std::size_t bytes,
                                                 std::size_t align)
    {
        FillingAreas* fill = current_;
        if (!fill || reinterpret_cast<std::uintptr_t>(field) - fill->begin_ >= fill->size_ || piece >= kPieces)
            return nullptr;
        const std::size_t at = (fill->asked_[piece] + align - 1) / align * align;
        fill->asked_[piece] = at + bytes;
        if (!fill->tried_) [[unlikely]]
            fill->makeBlock();
        if (at + bytes > fill->room_[piece])
            return nullptr;
        return fill->block_.get() + fill->start_[piece] + at;
    }

    // Whether a fill covers the field at `field` and its program has more
    // than 8 areas.
    static bool fillsBeyondFirstPiece(const void* field)
    {
        const FillingAreas* fill = current_;
        return fill && reinterpret_cast<std::uintptr_t>(field) - fill->begin_ < fill->size_ && fill->beyondFirst_;
    }

private:
    void makeBlock();

    static inline thread_local FillingAreas* current_ = nullptr;
    std::unique_ptr<std::byte[]>& block_;
    std::uintptr_t begin_;                          // the program's own bytes
    std::size_t size_;
    std::array<std::size_t, kPieces> asked_{};      // bytes each kind of piece asked for, in order
    std::array<std::size_t, kPieces> start_{};      // where each kind lies in the block this fill made
    std::array<std::size_t, kPieces> room_{};       // and its bytes there
    bool tried_ = false;
    bool beyondFirst_;                              // the program has more than 8 areas
    FillingAreas* outer_;
};

template <class T>
PerArea<T>::PerArea(const PerArea& other)
{
    try {
        for (std::size_t c = 0; c < kPieces; ++c)
            if (const T* from = other.piece(c))
                pieces_[c] = makePiece(c, [from](T* to, std::size_t n) { std::uninitialized_copy_n(from, n, to); });
    } catch (...) {
        releaseAll();
        throw;
    }
}

template <class T>
PerArea<T>::PerArea(PerArea&& other)
{
    try {
        for (std::size_t c = 0; c < kPieces; ++c)
            takePiece(c, other);
    } catch (...) {
        releaseAll();
        throw;
    }
}

template <class T>
PerArea<T>& PerArea<T>::operator=(const PerArea& other)
{
    if (this != &other)
        for (std::size_t c = 0; c < kPieces; ++c)
            assignPiece(c, other.piece(c), [](const T& v) -> const T& { return v; });
    return *this;
}

template <class T>
PerArea<T>& PerArea<T>::operator=(PerArea&& other)
{
    if (this != &other)
        for (std::size_t c = 0; c < kPieces; ++c) {
            if (!pieces_[c])
                takePiece(c, other);
            else
                assignPiece(c, other.piece(c), [](T& v) -> T&& { return std::move(v); });
        }
    return *this;
}

// A program's destruction runs this for each of its some 110 fields: it
// leaves the field as it is (nothing reads it again) and passes over the
// values of pieces of numbers.
template <class T>
PerArea<T>::~PerArea()
{
    for (std::size_t c = 0; c < kPieces; ++c) {
        const std::uintptr_t bits = pieces_[c];
        if (bits == 0)
            continue;
        if constexpr (!std::is_trivially_destructible_v<T>)
            std::destroy_n(addressOf(bits), kLength[c]);
        if ((bits & kBorrowed) == 0)
            ::operator delete(addressOf(bits));
    }
}

template <class T>
bool PerArea<T>::operator==(const PerArea& other) const
{
    static const T blank{};
    for (std::size_t c = 0; c < kPieces; ++c) {
        const T* a = piece(c);
        const T* b = other.piece(c);
        if (a == b)
            continue;
        for (std::size_t k = 0; k < kLength[c]; ++k)
            if (!((a ? a[k] : blank) == (b ? b[k] : blank)))
                return false;
    }
    return true;
}

// Makes piece c: memory from the program being filled, else its own, and
// its elements made by init(first, count).
template <class T>
template <class Init>
std::uintptr_t PerArea<T>::makePiece(std::size_t c, Init init) const
{
    constexpr std::size_t kAlign = std::max<std::size_t>(alignof(T), 2);
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const std::size_t bytes = kLength[c] * sizeof(T);
    std::uintptr_t mark = kBorrowed;
    void* memory = FillingAreas::pieceFor(this, c, bytes, kAlign);
    if (!memory) {
        memory = ::operator new(bytes);
        mark = 0;
    }
    T* first = static_cast<T*>(memory);
    try {
        init(first, kLength[c]);
    } catch (...) {
        if (mark == 0)
            ::operator delete(memory);
        throw;
    }
    return reinterpret_cast<std::uintptr_t>(first) | mark;
}

// Piece c, here missing, takes other's: its own piece moves over, a
// borrowed one has its values moved into a piece of this field's own.
template <class T>
void PerArea<T>::takePiece(std::size_t c, PerArea& other)
{
    if (other.owns(c)) {
        pieces_[c] = std::exchange(other.pieces_[c], 0);
    } else if (T* from = other.piece(c)) {
        pieces_[c] = makePiece(c, [from](T* to, std::size_t n) { std::uninitialized_move_n(from, n, to); });
    }
}

// Piece c takes the values of `from` (through `take`), or T{} where there
// is no such piece; a piece missing here is made only for values.
template <class T>
template <class From, class Take>
void PerArea<T>::assignPiece(std::size_t c, From* from, Take take)
{
    T* to = piece(c);
    if (!from) {
        // Texts keep their memory for the values a reused record takes next.
        if constexpr (std::is_same_v<T, std::string>) {
            for (std::size_t k = 0; to && k < kLength[c]; ++k)
                to[k].clear();
        } else if (to) {
            std::fill(to, to + kLength[c], T{});
        }
        return;
    }
    if (!to)
        to = addressOf(firstUse(c));
    for (std::size_t k = 0; k < kLength[c]; ++k)
        to[k] = take(from[k]);
}

template <class T>
void PerArea<T>::releaseAll() noexcept
{
    for (std::size_t c = 0; c < kPieces; ++c) {
        const std::uintptr_t bits = std::exchange(pieces_[c], 0);
        if (bits == 0)
            continue;
        std::destroy_n(addressOf(bits), kLength[c]);
        if ((bits & kBorrowed) == 0)
            ::operator delete(addressOf(bits));
    }
}

// Makes piece c with T{} in each element; a field of a program the loader
// fills with more than 8 areas makes both pieces at once.
template <class T>
std::uintptr_t PerArea<T>::firstUse(std::size_t c) const
{
    makeBlank(c);
    if (c == 0 && pieces_[1] == 0 && FillingAreas::fillsBeyondFirstPiece(this))
        makeBlank(1);
    return pieces_[c];
}

// Inline: the loader reaches it through firstUse for every piece it makes.
template <class T>
inline void PerArea<T>::makeBlank(std::size_t c) const
{
    if (c == 0)
        pieces_[0] = makePiece(0, [](T* to, std::size_t) { blank<kLength[0]>(to); });
    else
        pieces_[1] = makePiece(1, [](T* to, std::size_t) { blank<kLength[1]>(to); });
}

// T{} in each of n elements. Numbers are cleared 8 at a time: the compiler
// makes a few wide stores of each run, where one clearing of a whole piece
// of 24 becomes a string instruction slow to start.
template <class T>
template <std::size_t n>
void PerArea<T>::blank(T* to)
{
    if constexpr (std::is_integral_v<T>) {
        static_assert(n % kLength[0] == 0);
        for (std::size_t k = 0; k < n; k += kLength[0])
            std::memset(to + k, 0, kLength[0] * sizeof(T));
    } else {
        std::uninitialized_value_construct_n(to, n);
    }
}
