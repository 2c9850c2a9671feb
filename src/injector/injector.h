#pragma once
// The service registry: a type maps to one shared instance or to a factory of new ones.

#include <QtGlobal>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace corvela {

class Injector
{
public:
    // The registry of this run (filled once at start-up by initializeDependencies).
    static Injector &instance();

    template<typename T> void registerSingleton(std::shared_ptr<T> instance)
    {
        m_entries[std::type_index(typeid(T))] = Entry{std::static_pointer_cast<void>(std::move(instance)), {}};
    }

    template<typename T> void registerFactory(std::function<std::shared_ptr<T>()> factory)
    {
        m_entries[std::type_index(typeid(T))] =
            Entry{nullptr, [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); }};
    }

    // The single instance, or a new object from the factory. Asking for an unregistered type is
    // a programming error and throws std::logic_error naming it.
    template<typename T> std::shared_ptr<T> get() const
    {
        const auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw std::logic_error(std::string("not registered: ") + typeid(T).name());
        const Entry &e = it->second;
        return std::static_pointer_cast<T>(e.factory ? e.factory() : e.single);
    }

    template<typename T> bool isRegistered() const { return m_entries.contains(std::type_index(typeid(T))); }

    void reset() { m_entries.clear(); }

private:
    struct Entry
    {
        std::shared_ptr<void> single;
        std::function<std::shared_ptr<void>()> factory;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

inline Injector &injector()
{
    return Injector::instance();
}

} // namespace corvela
