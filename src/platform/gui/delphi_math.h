#pragma once
// Integer arithmetic with the rules of the original platform: Round ties to
// even, div/mod truncate toward zero, MulDiv rounds halves away from zero.
// Everything here is free of undefined behaviour for every input.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace qm {

// Round to the nearest integer, halves to the even neighbour (Round(2.5) = 2,
// Round(3.5) = 4, Round(-2.5) = -2). Independent of the FPU rounding mode.
// NaN gives 0; values beyond the 64-bit range saturate.
inline std::int64_t delphiRound(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    const double f = std::floor(v);
    const double frac = v - f;
    double r = f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0))
        r = f + 1.0;
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

// Integer division truncating toward zero. A zero divisor throws with the
// platform's message; the one overflowing case (min / -1) wraps to min.
template <std::signed_integral T>
constexpr T delphiDiv(T a, T b)
{
    if (b == 0)
        throw std::domain_error("Division by zero");
    if (b == -1)
        return a == std::numeric_limits<T>::min() ? a : static_cast<T>(-a);
    return static_cast<T>(a / b);
}

// Remainder with the sign of the dividend (pairs with delphiDiv).
template <std::signed_integral T>
constexpr T delphiMod(T a, T b)
{
    if (b == 0)
        throw std::domain_error("Division by zero");
    if (b == -1)
        return 0;
    return static_cast<T>(a % b);
}

// a * b / c with a 64-bit product, rounded to the nearest integer with halves
// away from zero. Gives -1 when c is 0 or the result does not fit 32 bits.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const bool negative = (p < 0) != (c < 0);
    // |p| <= 2^62 and |c| <= 2^31: no overflow below.
    const std::uint64_t up = p < 0 ? static_cast<std::uint64_t>(-p) : static_cast<std::uint64_t>(p);
    const std::uint64_t uc = c < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(c))
                                   : static_cast<std::uint64_t>(c);
    const std::uint64_t q = (up + uc / 2) / uc;
    if (q > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return -1;
    const std::int32_t r = static_cast<std::int32_t>(q);
    return negative ? -r : r;
}

// Luminance of an 8-bit colour: (299 R + 587 G + 110 B) / 1000 rounded to
// the nearest integer, halves to the even neighbour.
constexpr int luminance(int r, int g, int b)
{
    const std::int64_t n = 299LL * r + 587LL * g + 110LL * b;
    std::int64_t q = n / 1000;
    std::int64_t rem = n % 1000;
    if (rem < 0) { // negative input: keep floor semantics before rounding
        q -= 1;
        rem += 1000;
    }
    if (rem > 500 || (rem == 500 && (q % 2) != 0))
        q += 1;
    return static_cast<int>(q);
}

} // namespace qm
