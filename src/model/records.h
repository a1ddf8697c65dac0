#pragma once
// The screen, program and area records that hold a whole project in memory.
//
// One TxianshipingProp per screen holds 128 program slots (TjiemuProp); a
// program holds its 32 areas as parallel per-area fields. Every number is
// 1-based: program slots 1..128, area elements 1..32. OneBased and PerArea
// check every index and throw std::out_of_range instead of touching foreign
// memory. A screen's program slots are made when first used (SlotsOnDemand),
// and a program's per-area fields keep their values in pieces made when an
// area is first used (PerArea): a loaded program of up to 8 areas takes
// about 9 KB, one of 32 areas about 27 KB, and a screen costs what its
// programs hold.
//
// Texts are GBK byte strings (std::string), exactly as the project file holds
// them. Fields marked "scratch" belong to the image builders and are neither
// saved nor copied.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

private:
    T& slot(int i) const
    {
        if (i < 1 || i > N) [[unlikely]]
            recordIndexOutOfRange(i, N);
        std::unique_ptr<T>& p = slots_[static_cast<std::size_t>(i - 1)];
        if (!p)
            p.reset(new T);   // T's own initializers set every member
        return *p;
    }

    mutable std::array<std::unique_ptr<T>, N> slots_{};
};

constexpr int kProgramSlots = 128;
// The most screens a project holds (the hardware dialog's limit); the
// project loader refuses a file that declares more.
constexpr int kScreenSlots = 128;
constexpr int kAreaSlots = 32;

struct TjiemuProp;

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

    static constexpr std::size_t kPieces = 2;   // areas 1-8 and 9-32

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

// The values of one per-area field, 1-based and checked like OneBased, kept
// in two pieces (areas 1-8 and 9-32) each made on first use, so a program
// of up to 8 areas takes memory for those 8, not for all 32. An element
// never used reads as T{}, and any access, also through a const reference,
// makes its piece: a reference to an element stays valid and always sees
// the element itself, whatever else is written (the records live on one
// thread). Pieces never move: assignment writes into the ones there are.
// Copies copy the pieces in use; equality treats a missing piece as one of
// T{}.
//
// A piece is its own allocation, or, while the project loader fills the
// program, a part of the program's block (AreaBlocks): a loaded program
// then takes one allocation for all its fields' pieces instead of one a
// piece. A borrowed piece is marked in the low bit of its address; it
// is never handed to another field: a copy or a move makes a piece of its
// own for it.
template <class T>
class PerArea {
public:
    PerArea() = default;
    PerArea(const PerArea& other)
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
    PerArea(PerArea&& other)
    {
        try {
            for (std::size_t c = 0; c < kPieces; ++c)
                takePiece(c, other);
        } catch (...) {
            releaseAll();
            throw;
        }
    }
    PerArea& operator=(const PerArea& other)
    {
        if (this != &other)
            for (std::size_t c = 0; c < kPieces; ++c)
                assignPiece(c, other.piece(c), [](const T& v) -> const T& { return v; });
        return *this;
    }
    PerArea& operator=(PerArea&& other)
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
    ~PerArea() { releaseAll(); }

    // Inlined: the loader reads some 130 fields an area through these.
    [[gnu::always_inline]] T& operator[](int i) { return element(i); }
    [[gnu::always_inline]] const T& operator[](int i) const { return element(i); }
    static constexpr int size() { return kAreaSlots; }

    bool operator==(const PerArea& other) const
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

private:
    static constexpr std::size_t kPieces = FillingAreas::kPieces;
    static constexpr std::array<std::size_t, kPieces> kFirst{0, 8};
    static constexpr std::array<std::size_t, kPieces> kLength{8, 24};
    static_assert(kFirst[kPieces - 1] + kLength[kPieces - 1] == kAreaSlots);
    // A piece's address with its low bit set: the piece lies in a block of
    // the program. Pieces are aligned to at least 2 so the bit is free.
    static constexpr std::uintptr_t kBorrowed = 1;
    static constexpr std::size_t kAlign = std::max<std::size_t>(alignof(T), 2);
    static_assert(kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    static T* addressOf(std::uintptr_t bits) { return reinterpret_cast<T*>(bits & ~kBorrowed); }
    T* piece(std::size_t c) const { return addressOf(pieces_[c]); }
    bool owns(std::size_t c) const { return pieces_[c] != 0 && (pieces_[c] & kBorrowed) == 0; }

    // Makes piece c: memory from the program being filled, else its own,
    // and its elements made by init(first, count).
    template <class Init>
    std::uintptr_t makePiece(std::size_t c, Init init) const
    {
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
    void takePiece(std::size_t c, PerArea& other)
    {
        if (other.owns(c)) {
            pieces_[c] = std::exchange(other.pieces_[c], 0);
        } else if (T* from = other.piece(c)) {
            pieces_[c] =
                makePiece(c, [from](T* to, std::size_t n) { std::uninitialized_move_n(from, n, to); });
        }
    }

    // Piece c takes the values of `from` (through `take`), or T{} where
    // there is no such piece; a piece missing here is made only for values.
    template <class From, class Take>
    void assignPiece(std::size_t c, From* from, Take take)
    {
        T* to = piece(c);
        if (!from) {
            if (to)
                std::fill(to, to + kLength[c], T{});
            return;
        }
        if (!to)
            to = addressOf(firstUse(c));
        for (std::size_t k = 0; k < kLength[c]; ++k)
            to[k] = take(from[k]);
    }

    void releaseAll() noexcept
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

    // Makes piece c with T{} in each element; a field of a program the
    // loader fills with more than 8 areas makes both pieces at once.
    [[gnu::noinline]] std::uintptr_t firstUse(std::size_t c) const
    {
        makeBlank(c);
        if (c == 0 && pieces_[1] == 0 && FillingAreas::fillsBeyondFirstPiece(this))
            makeBlank(1);
        return pieces_[c];
    }
    void makeBlank(std::size_t c) const
    {
        if (c == 0)
            pieces_[0] = makePiece(0, [](T* to, std::size_t) { blank<kLength[0]>(to); });
        else
            pieces_[1] = makePiece(1, [](T* to, std::size_t) { blank<kLength[1]>(to); });
    }
    // T{} in each of n elements. Numbers are cleared 8 at a time: the
    // compiler makes a few wide stores of each run, where one clearing of
    // a whole piece of 24 becomes a string instruction slow to start.
    template <std::size_t n>
    static void blank(T* to)
    {
        if constexpr (std::is_integral_v<T>) {
            static_assert(n % kLength[0] == 0);
            for (std::size_t k = 0; k < n; k += kLength[0])
                std::memset(to + k, 0, kLength[0] * sizeof(T));
        } else {
            std::uninitialized_value_construct_n(to, n);
        }
    }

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

struct TjiemuProp {
    AreaBlocks AreaPieceBlocks;   // first: freed after the per-area fields, whose pieces it may hold
    std::string ScreenName;
    std::int32_t ProgramNo = 0;
    std::int32_t Reserved1 = 0;
    std::string ProgramName;
    std::string DisplayName;
    std::int32_t PnReserved1 = 0, PnFirstImageAddr = 0, PnReserved2 = 0;   // scratch
    OneBased<std::int32_t, 2> PnReserved3;                                   // scratch
    std::int32_t PnSoundAddr = 0, PnSoundLength = 0;                         // scratch
    std::string StartDate, EndDate;
    OneBased<std::int32_t, 3> StartYMD, EndYMD;                              // derived
    std::int32_t PlaySeconds = 0;
    std::int32_t TimedPlay = 0;
    std::int32_t PeriodCount = 0;
    OneBased<std::int32_t, 7> Weekdays;
    OneBased<std::string, 5> PeriodStart, PeriodEnd;
    OneBased<std::int32_t, 5> PeriodVolume;
    std::int32_t Reserved2 = 0;
    std::string BackgroundFile, SoundFile;
    std::int32_t Reserved3 = 0;
    std::int32_t PnBackgroundAddr = 0;                                       // scratch
    OneBased<std::int32_t, 2> PnReserved4;                                   // scratch
    std::string BackgroundStyle;
    std::int32_t BackgroundFrames = 0;
    std::string BackgroundMode;
    std::string BackgroundSpeed;
    std::string BackgroundColor;
    std::int32_t PnReserved5 = 0;                                            // scratch
    std::int32_t AreaCount = 0;
    std::int32_t PnBorderBlocks = 0, PnRegionBlockAddr = 0, PnBorderBlockAddr = 0, PnDataAddr = 0; // scratch
    std::int32_t FlashStartPage = 0, FlashEndPage = 0;                       // scratch

    // Per-area arrays, first group.
    PerArea<std::int32_t> AreaX, AreaY, AreaWidth, AreaHeight;
    PerArea<std::string> AreaType;
    PerArea<std::string> AreaName;
    PerArea<std::int32_t> AreaNo;
    PerArea<std::int32_t> AreaEffect;
    PerArea<std::int32_t> AreaEffectScratch;                                 // scratch
    PerArea<std::int32_t> AreaSpeed, AreaStay, AreaClearMode, AreaClearSpeed;
    PerArea<std::string> AreaText, AreaFontName;
    PerArea<std::int32_t> AreaFontSize, AreaBackground, AreaColor, AreaAlign;
    PerArea<std::string> AreaFile;
    PerArea<std::int32_t> AreaStripLength, AreaMinuteHandColor, AreaHandX, AreaHandY;
    PerArea<std::int32_t> AreaSecondHandColor, AreaSecondHandWidth;
    PerArea<std::int32_t> AreaTargetYear, AreaTargetMonth;
    PerArea<std::int32_t> AreaDateFormat, AreaYearX, AreaDateY, AreaMonthX, AreaDayX;
    PerArea<std::int32_t> AreaDateDigitH, AreaDateDigitW;
    PerArea<std::int32_t> AreaWeekFormat, AreaWeekX, AreaWeekY, AreaWeekDigitH, AreaWeekDigitW;
    PerArea<std::int32_t> AreaTimeFormat, AreaHourX, AreaTimeY, AreaMinuteX, AreaSecondX;
    PerArea<std::int32_t> AreaTimeDigitH, AreaTimeDigitW;
    PerArea<std::int32_t> AreaHalfWidth, AreaOffsetHours, AreaOffsetMinutes;
    PerArea<std::int32_t> AreaPages;
    PerArea<std::int32_t> GenAreaValue;                                      // scratch: first flash page of the area
    PerArea<std::uint8_t> GenAreaFlags;                                      // scratch: edge mask of the area
    PerArea<std::int32_t> AreaBold, AreaItalic, AreaUnderline;
    PerArea<std::string> AreaDateFont;
    PerArea<std::int32_t> AreaKeepSize, AreaReserved1;
    PerArea<std::int32_t> AreaDateColor, AreaTimeColor, AreaWeekColor;
    PerArea<std::int32_t> AreaMultiLine;
    PerArea<std::int32_t> AreaMark369Shape, AreaMark369Size, AreaMark369Color;
    PerArea<std::int32_t> AreaHourMarkShape, AreaHourMarkSize, AreaHourMarkColor;
    PerArea<std::int32_t> AreaMinuteMarkShape, AreaMinuteMarkSize, AreaMinuteMarkColor;
    OneBased<PerArea<std::int32_t>, 2> AreaReserved2;
    PerArea<std::int32_t> AreaAnimSpeed;
    PerArea<std::string> AreaTargetDate, AreaTargetTime;
    PerArea<std::int32_t> AreaShowUnits;
    OneBased<PerArea<std::int32_t>, 2> AreaReserved3;
    PerArea<std::int32_t> AreaShowDays, AreaShowHours, AreaShowMinutes, AreaShowSeconds;
    PerArea<std::string> AreaDayLabel, AreaHourLabel, AreaMinuteLabel, AreaSecondLabel;

    // Program running border.
    std::string BorderName;
    std::string BorderAction;
    std::int32_t BorderHeight = 0;
    std::int32_t BorderLength = 0;
    std::string BorderSpeed, BorderColor;
    OneBased<std::int32_t, 4> PnBorderPieces;                                // scratch

    // Per-area arrays, second group: the area running border.
    PerArea<std::string> AreaBorderName;
    PerArea<std::string> AreaBorderAction;
    PerArea<std::int32_t> AreaBorderHeight, AreaBorderLength;
    PerArea<std::string> AreaBorderSpeed, AreaBorderColor;
};

struct TxianshipingProp {
    OneBased<std::int32_t, 4> IpAddr, Gateway, SubnetMask;
    std::int32_t PnDataPackets = 0, PnPropPackets = 0, PnScreenPackets = 0;  // scratch
    std::int32_t PnLastPacketLen = 0, PacketSize = 0, PnStuffedLen = 0;      // scratch
    std::int32_t HwReserved1 = 0;
    std::int32_t CardFamily = 0;
    std::int32_t CommModeIndex = 0;
    std::string ColorTypeText;
    std::int32_t ColorType = 0;                                              // not saved
    std::int32_t ScanClock = 0;
    std::int32_t GrayLevel = 0;
    std::int32_t HwReserved2 = 0;
    std::int32_t MoveStep = 0;
    std::int32_t HwReserved3 = 0, HwReserved4 = 0;
    std::int32_t HeightDots = 0;
    std::int32_t HeightIndex = 0;
    std::int32_t WidthDots = 0;
    std::int32_t WidthIndex = 0;
    std::int32_t GenScratch = 0;                                             // scratch
    OneBased<std::int32_t, 3> HwReserved5;                                   // not saved
    std::int32_t HwReserved6 = 0;
    std::int32_t DataPolarity = 0, OePolarity = 0;
    std::int32_t MinOe = 0;
    std::int32_t ModuleType = 0;
    OneBased<std::int32_t, 4> HwReserved7;                                   // not saved
    std::int32_t DayBrightness = 0, NightBrightness = 0;
    std::int32_t DayStartHour = 0, DayStartMinute = 0, NightStartHour = 0, NightStartMinute = 0;
    std::int32_t PowerOnHour = 0, PowerOnMinute = 0, PowerOffHour = 0, PowerOffMinute = 0;
    OneBased<std::int32_t, 12> HwTable;
    std::int32_t GammaRed = 0, GammaGreen = 0, GammaBlue = 0;
    std::int32_t HwReserved8 = 0, HwReserved9 = 0, HwReserved10 = 0, HwReserved11 = 0;
    std::int32_t CardAddress = 0;
    OneBased<std::int32_t, 2> HwReserved12;
    std::int32_t ProgramCount = 0;
    std::int32_t HwReserved13 = 0;
    std::string ScreenName;
    std::string Description;                                                 // not saved
    OneBased<std::int32_t, 4> HwReserved14;                                  // not saved
    std::int32_t HwReserved17 = 0, HwReserved18 = 0;                         // not saved
    OneBased<std::int32_t, 2> HwReserved15;                                  // not saved
    std::int32_t ReadBack11 = 0;
    std::string UsbImportCode;
    std::string ComPort;
    std::int32_t BaudRate = 0;
    std::int32_t RefreshRate = 0;
    std::int32_t LumaThreshold = 0;
    std::string CommMode;
    OneBased<std::int32_t, 3> HwReserved16;
    std::string Password;
    std::string UserNameText;
    OneBased<std::int32_t, 3> ReadBack12;
    std::int32_t DataPages = 0;
    OneBased<std::int32_t, kProgramSlots> PlayOrder;
    OneBased<std::int32_t, kProgramSlots> ProgramFlags;
    std::int32_t StorageMedium = 0;                                          // not saved
    std::string ScanFile;
    std::int32_t VoiceEnabled = 0;
    SlotsOnDemand<TjiemuProp, kProgramSlots> Programs;
};

// One controller card found by the LAN search.
struct Tit {
    std::int32_t Address = 0;
    std::string CardId;
    std::string CardName;
    std::string GroupName;
    std::array<std::uint8_t, 2> GroupNo{};
    std::int32_t HttpPort = 0;
    std::array<std::uint8_t, 4> Ip{};
    std::int32_t LoginNo = 0;
    std::string Model;
    std::string MyIp;
    std::int32_t TcpPort = 0;
};
