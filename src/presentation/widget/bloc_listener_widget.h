#pragma once
// Turns a state holder's general states into the module's uniform feedback: an error state shows
// the error toast, a loading state shows or hides the loading indicator; then every state goes to
// the screen's own listener, when it has one.

#include "config/routes/navigator.h"
#include "core/bloc/cubit.h"
#include "core/bloc/ui_state.h"
#include "presentation/utils/toast_util.h"
#include "presentation/widget/loading_dialog.h"

#include <QPointer>

#include <functional>
#include <type_traits>
#include <variant>

namespace corvela {

namespace detail {
template<typename T, typename Variant> struct VariantHas : std::false_type
{
};
template<typename T, typename... Kinds>
struct VariantHas<T, std::variant<Kinds...>> : std::disjunction<std::is_same<T, Kinds>...>
{
};
} // namespace detail

// The feedback for one state.
template<typename State> void showGeneralState(const State &state, Navigator &navigator, ToastUtil &toasts)
{
    if constexpr (detail::VariantHas<UIErrorState, State>::value) {
        if (const auto *error = std::get_if<UIErrorState>(&state))
            toasts.showErrorToast(error->error);
    }
    if constexpr (detail::VariantHas<UILoadingState, State>::value) {
        if (const auto *loading = std::get_if<UILoadingState>(&state)) {
            if (loading->isLoading)
                LoadingDialog::show(navigator);
            else
                LoadingDialog::hide();
        }
    }
}

template<typename CubitT> class BlocListenerWidget
{
public:
    using State = std::decay_t<decltype(std::declval<const CubitT &>().state())>;
    using Listener = std::function<void(const State &)>;

    // `generalFeedback` false: states go to the listener only (for screens that decide themselves
    // when the indicator shows).
    BlocListenerWidget(CubitT &cubit, Navigator &navigator, ToastUtil &toasts, Listener listener = {},
                       bool generalFeedback = true)
        : m_cubit(&cubit)
        , m_navigator(&navigator)
        , m_toasts(&toasts)
        , m_listener(std::move(listener))
        , m_generalFeedback(generalFeedback)
    {
        m_connection = QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [this] { onState(); });
    }
    ~BlocListenerWidget() { QObject::disconnect(m_connection); }
    BlocListenerWidget(const BlocListenerWidget &) = delete;
    BlocListenerWidget &operator=(const BlocListenerWidget &) = delete;

private:
    void onState()
    {
        // The listener may close the screen; keep the state it is given alive meanwhile.
        const State state = m_cubit->state();
        if (m_generalFeedback && m_navigator && m_toasts)
            showGeneralState(state, *m_navigator, *m_toasts);
        if (m_listener)
            m_listener(state);
    }

    QPointer<CubitT> m_cubit;
    QPointer<Navigator> m_navigator;
    QPointer<ToastUtil> m_toasts;
    Listener m_listener;
    bool m_generalFeedback = true;
    QMetaObject::Connection m_connection;
};

} // namespace corvela
