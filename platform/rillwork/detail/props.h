// Accessors of the stored-only properties: the stand-in keeps sizes, alignments and the like
// so tests can read them back; nothing lays out or draws.
#ifndef WM_RILLWORK_DETAIL_PROPS_H
#define WM_RILLWORK_DETAIL_PROPS_H

#define RW_STORED(Type, name, setter, init)              \
public:                                                  \
    Type name() const { return m_##name; }               \
    void setter(Type const& value) { m_##name = value; } \
                                                         \
private:                                                 \
    Type m_##name = init;

// The same, with a notify signal emitted only on change.
#define RW_NOTIFIED(Type, name, setter, init, signal) \
public:                                               \
    Type name() const { return m_##name; }            \
    void setter(Type const& value) {                  \
        if (m_##name == value) return;                \
        m_##name = value;                             \
        emit signal(value);                           \
    }                                                 \
                                                      \
private:                                              \
    Type m_##name = init;

#endif
