// Accessors of the stored-only properties: the stand-in keeps sizes, alignments and the like
// so tests can read them back, and a view of the scene hears that it may have changed.
#ifndef WM_RILLWORK_DETAIL_PROPS_H
#define WM_RILLWORK_DETAIL_PROPS_H

#include "platform/rillwork/SceneActivity.h"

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

#endif
