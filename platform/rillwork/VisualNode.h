// Base of everything in a page: UIObject (named QObject) and VisualNode (visibility, opacity,
// translation, touch).
#ifndef WM_RILLWORK_VISUALNODE_H
#define WM_RILLWORK_VISUALNODE_H

#include "platform/rillwork/detail/props.h"

#include <QObject>

namespace wm::rillwork {

class TouchEvent;

// Who a touch reaches: the node and what it holds, neither, or only what it holds (its own area
// lets the touch go on to what lies under it).
struct TouchPropagationMode {
    enum Type { Full = 0, None = 1, PassThrough = 2 };
};

class UIObject : public QObject {
    Q_OBJECT
public:
    explicit UIObject(QObject* parent = nullptr) : QObject(parent) {}
};

class VisualNode : public UIObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(float opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(float translationX READ translationX WRITE setTranslationX)
    Q_PROPERTY(float translationY READ translationY WRITE setTranslationY)
    Q_PROPERTY(float rotationZ READ rotationZ WRITE setRotationZ)
    Q_PROPERTY(int touchPropagationMode READ touchPropagationMode WRITE setTouchPropagationMode)
public:
    explicit VisualNode(QObject* parent = nullptr) : UIObject(parent) {}

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    RW_STORED(float, opacity, setOpacity, 1.0f)
    RW_STORED(float, translationX, setTranslationX, 0.0f)
    RW_STORED(float, translationY, setTranslationY, 0.0f)
    RW_STORED(float, rotationZ, setRotationZ, 0.0f)
    RW_STORED(int, touchPropagationMode, setTouchPropagationMode, 0)

public:
    // A touch at (x, y) of the given TouchType, heard in that PropagationPhase (AtTarget unless told; a test hook too).
    void sendTouch(int type, float x, float y, int phase = 2);
    // Whether anything listens to its touches (a control that acts on a touch, not a tap handler).
    bool takesTouches() const;
    // A user's tap at (x, y): a touch down, then up.
    void tapByTouch(float x = 0, float y = 0);

signals:
    void visibleChanged(bool visible);
    void touch(wm::rillwork::TouchEvent* event);

private:
    bool m_visible = true;
};

}  // namespace wm::rillwork

#endif
