#pragma once
// A Vietnamese and an English text; the one of the module's current language is shown.

#include "config/language.h"

#include <QString>

#include <optional>

namespace corvela {

struct LocalizeString
{
    std::optional<QString> vi;
    std::optional<QString> en;

    // Reads the module's language at each call; "" when that text is absent.
    QString localize() const { return localize(currentLanguage()); }
    QString localize(Language language) const
    {
        const auto &text = language == Language::vi ? vi : en;
        return text.value_or(QString());
    }

    bool operator==(const LocalizeString &) const = default;
};

} // namespace corvela
