#pragma once
// One visitor out of several lambdas, for std::visit over a state variant:
//     std::visit(overloaded{[](const UILoadingState &s) { ... }, [](const auto &) {}}, state);

namespace corvela {

template<typename... Fs> struct overloaded : Fs...
{
    using Fs::operator()...;
};

template<typename... Fs> overloaded(Fs...) -> overloaded<Fs...>;

} // namespace corvela
