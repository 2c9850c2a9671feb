#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace corvela {

enum class Language { vi, en };

// From the host's "language": exactly "vi" gives vi, any other text en. Absent: the device
// locale "en_US" or "en" gives en, any other locale vi.
Language languageFromConfig(const std::optional<QString> &value,
                            const QString &deviceLocaleName = QLocale::system().name());

// The module's language for this run: set at start-up from AppConfig, read by every text that
// is chosen at the moment it is shown (LocalizeString::localize). English until set.
Language currentLanguage();
void setCurrentLanguage(Language language);

// The language code of the user-interface locale: "vi" or "en".
inline QString languageCode(Language language)
{
    return language == Language::vi ? QStringLiteral("vi") : QStringLiteral("en");
}

} // namespace corvela
