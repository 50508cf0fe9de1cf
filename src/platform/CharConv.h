#pragma once
// std::to_chars / std::from_chars for float and double, also where the C++ library lacks the
// floating-point overloads (libc++ 13, the browser build's). Integers go to <charconv> as they
// are, so generic code can call platform::FromChars for any number.
#include <charconv>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace platform {

template <class F>
concept Floating = std::is_floating_point_v<F>;

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)

template <Floating F>
std::to_chars_result ToChars(char* first, char* last, F value) {
    return std::to_chars(first, last, value);
}
template <Floating F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
    return std::from_chars(first, last, value);
}

#else

// The shortest "%g" text that reads back as the same value.
template <Floating F>
std::to_chars_result ToChars(char* first, char* last, F value) {
    char buf[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (static_cast<F>(std::strtod(buf, nullptr)) == value) {
            break;
        }
    }
    if (n < 0 || n > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

// Like std::from_chars: no leading blanks or '+', the C locale.
template <Floating F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
    char buf[128];
    const size_t len = static_cast<size_t>(last - first);
    if (len == 0 || len >= sizeof buf || *first == '+' || *first == ' ' ||
        (*first >= '\t' && *first <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    std::memcpy(buf, first, len);
    buf[len] = 0;
    char* end = nullptr;
    const double d = std::strtod(buf, &end);
    if (end == buf) {
        return {first, std::errc::invalid_argument};
    }
    const auto used = first + (end - buf);
    const F f = static_cast<F>(d);
    if ((d != 0 && f == 0) || (std::is_same_v<F, float> && d > 3.5e38) ||
        (std::is_same_v<F, float> && d < -3.5e38)) {
        return {used, std::errc::result_out_of_range};
    }
    value = f;
    return {used, std::errc()};
}

#endif

template <std::integral I>
std::from_chars_result FromChars(const char* first, const char* last, I& value) {
    return std::from_chars(first, last, value);
}

}  // namespace platform
