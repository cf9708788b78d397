// Container: an ordered list of child controls with a layout and a background.
#ifndef WM_RILLWORK_CONTAINER_H
#define WM_RILLWORK_CONTAINER_H

#include "platform/rillwork/Control.h"

#include <QVariant>

namespace wm::rillwork {

class Layout;

class Container : public Control {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<wm::rillwork::Control> controls READ controlList)
    Q_PROPERTY(wm::rillwork::Layout* layout READ layout WRITE setLayout)
    Q_PROPERTY(QVariant background READ background WRITE setBackground)
    Q_PROPERTY(float leftPadding READ leftPadding WRITE setLeftPadding)
    Q_PROPERTY(float rightPadding READ rightPadding WRITE setRightPadding)
    Q_PROPERTY(float topPadding READ topPadding WRITE setTopPadding)
    Q_PROPERTY(float bottomPadding READ bottomPadding WRITE setBottomPadding)
    Q_CLASSINFO("DefaultProperty", "controls")
public:
    explicit Container(QObject* parent = nullptr) : Control(parent) {}

    // add/insert reparent; insert at -1 or past the end appends. A document may add what it makes.
    Q_INVOKABLE void add(wm::rillwork::Control* control);
    Q_INVOKABLE void insert(int index, wm::rillwork::Control* control);
    // Hands the control back (parent cleared), does not delete it.
    bool remove(Control* control);
    // Deletes every child.
    void removeAll();
    // Puts the control at index, hands the old one back; emits controlReplaced.
    void replace(int index, Control* control);
    int count() const { return m_controls.size(); }
    Control* at(int index) const;
    int indexOf(Control* control) const;

    Layout* layout() const;
    // Reparents.
    void setLayout(Layout* layout);

    RW_STORED(QVariant, background, setBackground, QVariant())
    RW_STORED(float, leftPadding, setLeftPadding, 0.0f)
    RW_STORED(float, rightPadding, setRightPadding, 0.0f)
    RW_STORED(float, topPadding, setTopPadding, 0.0f)
    RW_STORED(float, bottomPadding, setBottomPadding, 0.0f)

signals:
    void controlReplaced(wm::rillwork::Control* newControl, wm::rillwork::Control* oldControl);

private:
    QQmlListProperty<Control> controlList();
    void prv_forget(QObject* control);

    QVector<Control*> m_controls;
    QPointer<Layout> m_layout;
};

}  // namespace wm::rillwork

#endif
