#pragma once
// Whether this build checks every memory access (AddressSanitizer). Memory
// the program would keep and reuse is freed there instead, so that a
// reference kept past the end of what it named is caught, not handed what
// took its place.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QINGMU_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QINGMU_ADDRESS_SANITIZER)
#define QINGMU_ADDRESS_SANITIZER 1
#endif

namespace qm {

#if defined(QINGMU_ADDRESS_SANITIZER)
inline constexpr bool kAddressesChecked = true;
#else
inline constexpr bool kAddressesChecked = false;
#endif

} // namespace qm
