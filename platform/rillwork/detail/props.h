// Accessors of the properties the stand-in keeps: what its drawing, layout and finger read (sizes,
// alignments and the like), tests read back, and a view of the scene hears may have changed.
#ifndef WM_RILLWORK_DETAIL_PROPS_H
#define WM_RILLWORK_DETAIL_PROPS_H

#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/detail/Refusals.h"

#define RW_STORED(Type, name, setter, init)     \
public:                                         \
    Type name() const { return m_##name; }      \
    void setter(Type const& value) {            \
        m_##name = value;                       \
        ::wm::rillwork::SceneActivity::touch(); \
    }                                           \
                                                \
private:                                        \
    Type m_##name = init;

// The same, with a notify signal emitted only on change.
#define RW_NOTIFIED(Type, name, setter, init, signal) \
public:                                               \
    Type name() const { return m_##name; }            \
    void setter(Type const& value) {                  \
        if (m_##name == value) return;                \
        m_##name = value;                             \
        ::wm::rillwork::SceneActivity::touch();       \
        emit signal(value);                           \
    }                                                 \
                                                      \
private:                                              \
    Type m_##name = init;

// A property the stand-in cannot honour: kept, but set to anything but its default it is refused
// loudly (a log line, and a fault of the screen that holds it).
#define RW_REFUSED(Type, name, setter, init)                                                                          \
public:                                                                                                               \
    Type name() const { return m_##name; }                                                                            \
    void setter(Type const& value) {                                                                                  \
        m_##name = value;                                                                                             \
        ::wm::rillwork::detail::refuse(this, #name, !(value == static_cast<Type>(init)), QVariant::fromValue(value)); \
    }                                                                                                                 \
                                                                                                                      \
private:                                                                                                              \
    Type m_##name = init;

#endif
