#include "presentation/widget/primary_dialog.h"

#include "config/routes/navigator.h"

namespace corvela {

PrimaryDialog::PrimaryDialog(Content content, std::function<void()> onPositiveTap, std::function<void()> onNegativeTap)
    : m_content(std::move(content))
    , m_onPositiveTap(std::move(onPositiveTap))
    , m_onNegativeTap(std::move(onNegativeTap))
{}

void PrimaryDialog::close()
{
    if (m_route && m_route->navigator())
        m_route->navigator()->removeRoute(m_route);
}

void PrimaryDialog::positiveTap()
{
    // The action may outlive this dialog (it is deleted once its route is gone).
    auto action = m_onPositiveTap;
    close();
    if (action)
        action();
}

void PrimaryDialog::negativeTap()
{
    auto action = m_onNegativeTap;
    close();
    if (action)
        action();
}

} // namespace corvela
