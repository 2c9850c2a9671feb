/*
 * Chooses between Vietnamese and English and holds the choice for the whole process. The value
 * sits in one atomic, so one thread may read it while another sets it.
 */
#include "config/language.h"

#include <atomic>

namespace corvela {

namespace {
// The one module language of the process (the module runs once per process).
std::atomic<Language> &moduleLanguage()
{
    static std::atomic<Language> language{Language::en};
    return language;
}
} // namespace

Language languageFromConfig(const std::optional<QString> &value, const QString &deviceLocaleName)
{
    if (value)
        return *value == QLatin1String("vi") ? Language::vi : Language::en;
    // The match is exact, so "en_GB" falls to Vietnamese just as "vi_VN" does.
    return deviceLocaleName == QLatin1String("en_US") || deviceLocaleName == QLatin1String("en") ? Language::en
                                                                                                 : Language::vi;
}

Language currentLanguage()
{
    return moduleLanguage().load(std::memory_order_relaxed);
}

void setCurrentLanguage(Language language)
{
    moduleLanguage().store(language, std::memory_order_relaxed);
}

} // namespace corvela
