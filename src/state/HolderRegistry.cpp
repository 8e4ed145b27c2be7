/*
 * Keeps one lazily built instance per holder type, plus a process-wide pointer to the running
 * registry.
 */
#include "state/HolderRegistry.h"

#include <QtGlobal>

namespace {
HolderRegistry *s_current = nullptr;
}

HolderRegistry::~HolderRegistry()
{
    // Popping from the back destroys holders in reverse order of construction.
    while (!m_owned.empty())
        m_owned.pop_back();
    // Another registry may have been made current since, so the pointer is cleared only if it is
    // this one.
    if (s_current == this)
        s_current = nullptr;
}

QObject *HolderRegistry::lookUp(std::type_index type)
{
    if (auto found = m_instances.find(type); found != m_instances.end())
        return found->second;
    const auto factory = m_factories.find(type);
    // Without assertions a type with no factory returns null.
    Q_ASSERT_X(factory != m_factories.end(), "HolderRegistry", "holder type was never added");
    if (factory == m_factories.end())
        return nullptr;
    // The registry owns the instance, and the type maps to it, so later look-ups return the same
    // object.
    m_owned.push_back(factory->second());
    QObject *holder = m_owned.back().get();
    m_instances.emplace(type, holder);
    return holder;
}

HolderRegistry *HolderRegistry::current()
{
    return s_current;
}

void HolderRegistry::setCurrent(HolderRegistry *registry)
{
    s_current = registry;
}
