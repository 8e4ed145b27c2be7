#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

// The position of `Alternative` among the alternatives of the std::variant `Variant`, for
// a static_assert where an enumeration's order must follow the variant's (a holder whose
// status is `Status(state().index())`).
template <typename Variant, typename Alternative> struct VariantIndex;

template <typename Alternative, typename... Alternatives>
struct VariantIndex<std::variant<Alternatives...>, Alternative> {
    static constexpr std::size_t value = [] {
        constexpr bool same[] = {std::is_same_v<Alternative, Alternatives>...};
        std::size_t index = 0;
        while (index < sizeof...(Alternatives) && !same[index])
            ++index;
        return index;
    }();
    static_assert(value < sizeof...(Alternatives), "not an alternative of the variant");
};

template <typename Variant, typename Alternative>
inline constexpr std::size_t variantIndex = VariantIndex<Variant, Alternative>::value;

// True when the status `status` is read from the state `Alternative`.
template <typename Variant, typename Alternative, typename Status> constexpr bool readsAs(Status status)
{
    return variantIndex<Variant, Alternative> == std::size_t(status);
}
