#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The app-wide state holders: one instance per type, made at its first
// look-up and destroyed with the registry, newest first.
class HolderRegistry
{
public:
    HolderRegistry() = default;
    ~HolderRegistry();
    HolderRegistry(const HolderRegistry &) = delete;
    HolderRegistry &operator=(const HolderRegistry &) = delete;

    template <typename Holder> void add(std::function<std::unique_ptr<Holder>()> factory)
    {
        m_factories[typeid(Holder)] = [factory = std::move(factory)]() -> std::unique_ptr<QObject> {
            return factory();
        };
    }

    template <typename Holder> Holder *get() { return static_cast<Holder *>(lookUp(typeid(Holder))); }

    bool isConstructed(std::type_index type) const { return m_instances.contains(type); }
    bool isRegistered(std::type_index type) const { return m_factories.contains(type); }

    // The registry of the running app, set while one exists; QML singletons come from it.
    static HolderRegistry *current();
    static void setCurrent(HolderRegistry *registry);

private:
    QObject *lookUp(std::type_index type);

    std::unordered_map<std::type_index, std::function<std::unique_ptr<QObject>()>> m_factories;
    std::unordered_map<std::type_index, QObject *> m_instances;
    std::vector<std::unique_ptr<QObject>> m_owned; // in construction order
};
