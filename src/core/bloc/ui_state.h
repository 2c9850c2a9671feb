#pragma once
// The general kinds of screen state. A cubit's state is a std::variant of the kinds it can emit;
// two states are equal when they are of the same kind with equal content.

#include "core/error.h"

namespace corvela {

// No content: every initial state equals every other.
struct UIInitialState
{
    bool operator==(const UIInitialState &) const = default;
};

// true asks the screen for the modal loading overlay, false removes it.
struct UILoadingState
{
    bool isLoading = false;
    bool operator==(const UILoadingState &) const = default;
};

// Loaded data; the data's type is part of the kind.
template<typename T> struct UIDataLoadedState
{
    T data;
    bool operator==(const UIDataLoadedState &) const = default;
};

// A failure for the screen to show. Errors compare by identity.
struct UIErrorState
{
    ErrorPtr error;
    bool operator==(const UIErrorState &) const = default;
};

} // namespace corvela
