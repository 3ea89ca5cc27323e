#pragma once
// Whether this build runs under AddressSanitizer, for the code that hands memory to it instead of
// managing its own. GCC says so with __SANITIZE_ADDRESS__, clang only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define GAME_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

#if defined(GAME_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace engine
