#pragma once
// The checked 1-based containers the project's records are made of: fixed
// slots (OneBased), program slots made on first use (SlotsOnDemand) and the
// per-area fields of a program (PerArea). Where a per-area field's pieces
// come from is model/per_area_storage.h.

#include <array>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

// Throws std::out_of_range for a record index outside 1..n (kept out of
// line so the check itself stays small).
[[noreturn]] void recordIndexOutOfRange(int index, int n);

template <class T, int N>
struct OneBased {
    std::array<T, N> v{};

    T& operator[](int i)
    {
        check(i);
        return v[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const
    {
        check(i);
        return v[static_cast<std::size_t>(i - 1)];
    }
    static constexpr int size() { return N; }
    void fill(const T& value) { v.fill(value); }
    bool operator==(const OneBased&) const = default;

private:
    static void check(int i)
    {
        if (i < 1 || i > N) [[unlikely]]
            recordIndexOutOfRange(i, N);
    }
};

// 1-based slots whose records are made on first use, with OneBased's checked
// access. A slot reads as a fresh record until it is used; any access, also
// through a const reference, makes it, so a reference to a slot stays valid
// and always sees the slot's own record (the records live on one thread).
// Copies copy the slots in use.
template <class T, int N>
class SlotsOnDemand {
public:
    SlotsOnDemand() = default;
    SlotsOnDemand(const SlotsOnDemand& other)
    {
        for (std::size_t i = 0; i < other.slots_.size(); ++i)
            if (other.slots_[i])
                slots_[i] = std::make_unique<T>(*other.slots_[i]);
    }
    SlotsOnDemand(SlotsOnDemand&&) noexcept = default;
    SlotsOnDemand& operator=(const SlotsOnDemand& other)
    {
        if (this != &other) {
            SlotsOnDemand copy(other);
            slots_ = std::move(copy.slots_);
        }
        return *this;
    }
    SlotsOnDemand& operator=(SlotsOnDemand&&) noexcept = default;
    ~SlotsOnDemand() = default;

    T& operator[](int i) { return slot(i); }
    const T& operator[](int i) const { return slot(i); }
    static constexpr int size() { return N; }

    // Whether slot i holds a record (reading it would make one).
    bool made(int i) const
    {
        check(i);
        return slots_[static_cast<std::size_t>(i - 1)] != nullptr;
    }
    // Slot i, not made yet, takes `record` as its own.
    void place(int i, std::unique_ptr<T> record)
    {
        check(i);
        std::unique_ptr<T>& p = slots_[static_cast<std::size_t>(i - 1)];
        if (!p)
            p = std::move(record);
    }
    // Hands every record made to `take` (as a std::unique_ptr<T>), leaving
    // each slot as never used.
    template <class Take>
    void releaseEach(Take take)
    {
        for (std::unique_ptr<T>& p : slots_)
            if (p)
                take(std::exchange(p, nullptr));
    }

private:
    static void check(int i)
    {
        if (i < 1 || i > N) [[unlikely]]
            recordIndexOutOfRange(i, N);
    }
    T& slot(int i) const
    {
        check(i);
        std::unique_ptr<T>& p = slots_[static_cast<std::size_t>(i - 1)];
        if (!p)
            p.reset(new T);   // T's own initializers set every member
        return *p;
    }

    mutable std::array<std::unique_ptr<T>, N> slots_{};
};

constexpr int kAreaSlots = 32;

// The block a program's per-area pieces are taken from while the loader
// fills it: the pieces of areas 1-8 of every field, then, for a program of
// more than 8 areas, those of areas 9-32. It belongs to the program and is
// declared before its per-area fields, so it is freed after every piece in
// it. A copy or a move of a program does not take it: its fields make
// pieces of their own.
class AreaBlocks {
public:
    AreaBlocks() = default;
    AreaBlocks(const AreaBlocks&) noexcept {}
    AreaBlocks(AreaBlocks&&) noexcept {}
    AreaBlocks& operator=(const AreaBlocks&) noexcept { return *this; }
    AreaBlocks& operator=(AreaBlocks&&) noexcept { return *this; }
    ~AreaBlocks() = default;
    bool operator==(const AreaBlocks&) const { return true; }

private:
    friend class FillingAreas;
    std::unique_ptr<std::byte[]> block_;
};

// The values of one per-area field, 1-based and checked like OneBased, kept
// in two pieces (areas 1-8 and 9-32) each made on first use, so a program
// of up to 8 areas takes memory for those 8, not for all 32. An element
// never used reads as T{}, and any access, also through a const reference,
// makes its piece: a reference to an element stays valid and always sees
// the element itself, whatever else is written (the records live on one
// thread). Pieces never move: assignment writes into the ones there are.
// Copies copy the pieces in use; equality treats a missing piece as one of
// T{}. A piece may lie in its program's AreaBlocks (see model/per_area_storage.h,
// which also defines the members declared here without a body).
template <class T>
class PerArea {
public:
    PerArea() = default;
    PerArea(const PerArea& other);
    PerArea(PerArea&& other);
    PerArea& operator=(const PerArea& other);
    PerArea& operator=(PerArea&& other);
    ~PerArea();

    // Inlined: the loader reads some 130 fields an area through these.
    [[gnu::always_inline]] T& operator[](int i) { return element(i); }
    [[gnu::always_inline]] const T& operator[](int i) const { return element(i); }
    static constexpr int size() { return kAreaSlots; }

    bool operator==(const PerArea& other) const;

    static constexpr std::size_t kPieces = 2;   // areas 1-8 and 9-32

private:
    static constexpr std::array<std::size_t, kPieces> kFirst{0, 8};
    static constexpr std::array<std::size_t, kPieces> kLength{8, 24};
    static_assert(kFirst[kPieces - 1] + kLength[kPieces - 1] == kAreaSlots);
    // A piece's address with its low bit set: the piece lies in a block of
    // the program. Pieces are aligned to at least 2 so the bit is free.
    static constexpr std::uintptr_t kBorrowed = 1;

    static T* addressOf(std::uintptr_t bits) { return reinterpret_cast<T*>(bits & ~kBorrowed); }
    T* piece(std::size_t c) const { return addressOf(pieces_[c]); }
    bool owns(std::size_t c) const { return pieces_[c] != 0 && (pieces_[c] & kBorrowed) == 0; }

    template <class Init>
    std::uintptr_t makePiece(std::size_t c, Init init) const;
    void takePiece(std::size_t c, PerArea& other);
    template <class From, class Take>
    void assignPiece(std::size_t c, From* from, Take take);
    void releaseAll() noexcept;
    [[gnu::noinline]] std::uintptr_t firstUse(std::size_t c) const;
    void makeBlank(std::size_t c) const;
    template <std::size_t n>
    static void blank(T* to);

    [[gnu::always_inline]] T& element(int i) const
    {
        if (i < 1 || i > kAreaSlots) [[unlikely]]
            recordIndexOutOfRange(i, kAreaSlots);
        const auto k = static_cast<std::size_t>(i - 1);
        const std::size_t c = k < kFirst[1] ? 0 : 1;
        std::uintptr_t bits = pieces_[c];
        if (bits == 0) [[unlikely]]
            bits = firstUse(c);
        return addressOf(bits)[k - (c == 0 ? kFirst[0] : kFirst[1])];
    }

    mutable std::array<std::uintptr_t, kPieces> pieces_{};
};

// Made once, in records.cpp, for the kinds of values the records hold.
extern template class PerArea<std::int32_t>;
extern template class PerArea<std::uint8_t>;
extern template class PerArea<std::string>;
