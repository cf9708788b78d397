// Control: a VisualNode with stored size, alignment and margins, action sets, gesture handlers
// and attached objects. CustomControl wraps one root control.
#ifndef WM_RILLWORK_CONTROL_H
#define WM_RILLWORK_CONTROL_H

#include "platform/rillwork/VisualNode.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QVector>

namespace wm::rillwork {

class ActionSet;
class ContextMenuHandler;
class GestureHandler;
class LayoutProperties;

struct HorizontalAlignment {
    enum Type { Left = 0, Center = 1, Right = 2, Fill = 3 };
};
struct VerticalAlignment {
    enum Type { Top = 0, Center = 1, Bottom = 2, Fill = 3 };
};

class Control : public VisualNode {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(float preferredWidth READ preferredWidth WRITE setPreferredWidth)
    Q_PROPERTY(float preferredHeight READ preferredHeight WRITE setPreferredHeight)
    Q_PROPERTY(float minWidth READ minWidth WRITE setMinWidth)
    Q_PROPERTY(float maxWidth READ maxWidth WRITE setMaxWidth)
    Q_PROPERTY(float minHeight READ minHeight WRITE setMinHeight)
    Q_PROPERTY(float maxHeight READ maxHeight WRITE setMaxHeight)
    Q_PROPERTY(int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment)
    Q_PROPERTY(int verticalAlignment READ verticalAlignment WRITE setVerticalAlignment)
    Q_PROPERTY(float leftMargin READ leftMargin WRITE setLeftMargin)
    Q_PROPERTY(float rightMargin READ rightMargin WRITE setRightMargin)
    Q_PROPERTY(float topMargin READ topMargin WRITE setTopMargin)
    Q_PROPERTY(float bottomMargin READ bottomMargin WRITE setBottomMargin)
    Q_PROPERTY(wm::rillwork::LayoutProperties* layoutProperties READ layoutProperties WRITE setLayoutProperties)
    Q_PROPERTY(QQmlListProperty<QObject> attachedObjects READ attachedObjectList)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::GestureHandler> gestureHandlers READ gestureHandlerList)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::ActionSet> contextActions READ actionSetList)
public:
    explicit Control(QObject* parent = nullptr) : VisualNode(parent) {}

    RW_STORED(bool, isEnabled, setEnabled, true)
    RW_STORED(float, preferredWidth, setPreferredWidth, 0.0f)
    RW_STORED(float, preferredHeight, setPreferredHeight, 0.0f)
    RW_STORED(float, minWidth, setMinWidth, 0.0f)
    RW_STORED(float, maxWidth, setMaxWidth, 0.0f)
    RW_STORED(float, minHeight, setMinHeight, 0.0f)
    RW_STORED(float, maxHeight, setMaxHeight, 0.0f)
    RW_STORED(int, horizontalAlignment, setHorizontalAlignment, 0)
    RW_STORED(int, verticalAlignment, setVerticalAlignment, 0)
    RW_STORED(float, leftMargin, setLeftMargin, 0.0f)
    RW_STORED(float, rightMargin, setRightMargin, 0.0f)
    RW_STORED(float, topMargin, setTopMargin, 0.0f)
    RW_STORED(float, bottomMargin, setBottomMargin, 0.0f)

public:
    LayoutProperties* layoutProperties() const;
    // Reparents.
    void setLayoutProperties(LayoutProperties* properties);

    bool isFocused() const { return m_focused; }
    void requestFocus();
    void loseFocus();
    // What leaves the screen gives up its focus, as on a touch screen: every focused control in
    // the tree under root (root too) loses it, so a text control commits what was typed.
    static void loseFocusWithin(QObject* root);
    // Whether the node is on the screen as its tree places it: it and what holds it are shown, in
    // the page its panes show (their top page, their active tab's), or in the newest open sheet or
    // dialog, and no system dialog is over the application. A control no page or dialog holds (one
    // taken out of its container, or kept aside by an object that draws nothing) is not shown.
    static bool onScreen(QObject const* node);
    // What the screen shows may have changed (a node hidden or shown, replaced, covered or
    // uncovered): on the next turn the control holding the focus gives it up if it was on the
    // screen since it took it and is no longer, as a phone's window does (a text control commits
    // what was typed); the keyboard then follows (VirtualKeyboard.h).
    static void screenChanged();

    void setContextMenuHandler(ContextMenuHandler* handler);
    ContextMenuHandler* contextMenuHandler() const;

    // Action sets are the control's context menu; add reparents, remove hands the set back,
    // removeAll deletes them.
    void addActionSet(ActionSet* set);
    bool removeActionSet(ActionSet* set);
    void removeAllActionSets();
    int actionSetCount() const { return m_actionSets.size(); }
    ActionSet* actionSetAt(int i) const;

    void addGestureHandler(GestureHandler* handler);
    int gestureHandlerCount() const { return m_gestureHandlers.size(); }
    GestureHandler* gestureHandlerAt(int i) const;

    void addAttachedObject(QObject* object);
    int attachedObjectCount() const { return m_attached.size(); }
    QObject* attachedObjectAt(int i) const;

signals:
    void focusedChanged(bool focused);

protected:
    virtual void pro_focusChanged(bool focused) {}

private:
    QQmlListProperty<QObject> attachedObjectList();
    QQmlListProperty<GestureHandler> gestureHandlerList();
    QQmlListProperty<ActionSet> actionSetList();
    void prv_setFocused(bool focused);

    QPointer<LayoutProperties> m_layoutProperties;
    QPointer<ContextMenuHandler> m_contextMenuHandler;
    QVector<QPointer<ActionSet>> m_actionSets;
    QVector<QPointer<GestureHandler>> m_gestureHandlers;
    QVector<QPointer<QObject>> m_attached;
    bool m_focused = false;
};

class CustomControl : public Control {
    Q_OBJECT
public:
    explicit CustomControl(QObject* parent = nullptr) : Control(parent) {}
    Control* root() const { return m_root; }
    // Reparents the new root and deletes the one it replaces.
    void setRoot(Control* root);

private:
    QPointer<Control> m_root;
};

}  // namespace wm::rillwork

#endif
