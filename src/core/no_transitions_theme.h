#pragma once
// The page-transition setting of the root view: the standard per-platform table is kept (zoom on
// Android, the slide on iOS and macOS) for the record, but every screen route shows its page
// unchanged, so screen changes never animate.

#include <QString>

namespace corvela {

struct NoTransitionsTheme
{
    enum class Platform { Android, IOS, MacOS, Other };

    // The builder the standard table names for a platform.
    static QString builderFor(Platform platform)
    {
        switch (platform) {
        case Platform::Android:
            return QStringLiteral("zoom");
        case Platform::IOS:
        case Platform::MacOS:
            return QStringLiteral("slide");
        case Platform::Other:
            break;
        }
        return QStringLiteral("zoom");
    }

    // Screen routes show their page at once.
    static constexpr int pageTransitionMs = 0;
};

} // namespace corvela
