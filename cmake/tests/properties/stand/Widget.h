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
    Q_PROPERTY(int glow READ glow WRITE setGlow)
    Q_PROPERTY(int lean READ lean WRITE setLean)
public:
    RW_STORED(int, shade, setShade, 0)
    RW_STORED(int, tilt, setTilt, 0)
    // Caller data, handed back.
    RW_STORED(QVariant, note, setNote, QVariant())
    RW_REFUSED(int, spin, setSpin, 0)
    RW_STORED(int, quiet, setQuiet, 0)
    // Read by the dump alone.
    RW_STORED(int, glow, setGlow, 0)
    // Read as a tween's start alone.
    RW_STORED(int, lean, setLean, 0)

public:
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    int depth() const { return m_depth; }
    void setDepth(int depth) {
        if (m_depth == depth) return;
        m_depth = depth;
    }
    // Plain setters: one the widget's own code reads, one nothing reads, one the painter reads
    // through a getter of a name of its own.
    void setGrip(int grip) { m_grip = grip; }
    int grip() const { return m_grip; }
    void setBend(int bend) { m_bend = bend; }
    bool isLocked() const { return m_locked; }
    void lock() { m_locked = true; }

private:
    int m_size = 0;
    int m_depth = 0;
    int m_grip = 0;
    int m_bend = 0;
    bool m_locked = false;
};

class Wheel : public Widget {
    Q_OBJECT
};
