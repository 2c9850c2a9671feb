#pragma once
// The surface the host gives the module: start-up shows the root view on it in the run's
// locale. The development host draws it in its phone window; native hosts get a window of the
// module's own.

#include <QLocale>

namespace corvela {

class RootView
{
public:
    virtual ~RootView() = default;
    virtual void show(const QLocale &locale) = 0;
};

} // namespace corvela
