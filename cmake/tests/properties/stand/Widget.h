// A stand-in's class: stored properties of each kind.
#include "detail/props.h"

class Widget : public QObject {
    Q_OBJECT
    Q_PROPERTY(int shade READ shade WRITE setShade)
    Q_PROPERTY(int tilt READ tilt WRITE setTilt)
    Q_PROPERTY(QVariant note READ note WRITE setNote)
    Q_PROPERTY(int spin READ spin WRITE setSpin)
    Q_PROPERTY(int size READ size WRITE setSize)
    Q_PROPERTY(int depth READ depth WRITE setDepth)
    Q_PROPERTY(int quiet READ quiet WRITE setQuiet)
public:
    RW_STORED(int, shade, setShade, 0)
    RW_STORED(int, tilt, setTilt, 0)
    // Caller data, handed back.
    RW_STORED(QVariant, note, setNote, QVariant())
    RW_REFUSED(int, spin, setSpin, 0)
    RW_STORED(int, quiet, setQuiet, 0)

public:
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    int depth() const { return m_depth; }
    void setDepth(int depth) {
        if (m_depth == depth) return;
        m_depth = depth;
    }

private:
    int m_size = 0;
    int m_depth = 0;
};

class Wheel : public Widget {
    Q_OBJECT
};
