#include "config/language.h"

#include <atomic>

namespace corvela {

namespace {
// The one module language of the process (the module runs once per process).
std::atomic<Language> &moduleLanguage()
{
    static std::atomic<Language> language { Language::en };
    return language;
}
} // namespace

Language currentLanguage()
{
    return moduleLanguage().load(std::memory_order_relaxed);
}

void setCurrentLanguage(Language language)
{
    moduleLanguage().store(language, std::memory_order_relaxed);
}

} // namespace corvela
