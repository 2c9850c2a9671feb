#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace corvela {

enum class Language { vi, en };

// From the host's "language": exactly "vi" gives vi, any other text en. Absent: the device
// locale "en_US" or "en" gives en, any other locale vi.
Language languageFromConfig(const std::optional<QString> &value, const QString &deviceLocaleName = QLocale::system().name());

// The language code of the user-interface locale: "vi" or "en".
inline QString languageCode(Language language)
{
    return language == Language::vi ? QStringLiteral("vi") : QStringLiteral("en");
}

} // namespace corvela
