// Handlers attached to a ListView: scroll state and multi-select mode with its actions.
#ifndef WM_RILLWORK_LISTHANDLERS_H
#define WM_RILLWORK_LISTHANDLERS_H

#include "platform/rillwork/detail/props.h"

#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QVariant>
#include <QVector>

namespace wm::rillwork {

class AbstractActionItem;
class ListView;

class ListScrollStateHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool atBeginning READ isAtBeginning NOTIFY atBeginningChanged)
    Q_PROPERTY(bool atEnd READ isAtEnd NOTIFY atEndChanged)
    Q_PROPERTY(bool scrolling READ isScrolling NOTIFY scrollingChanged)
public:
    // Made by QML inside a ListView's attachedObjects, or by create()/Builder in code. The list it
    // is attached to tells it what the screen shows of it (ListView::setShownRows) and while a
    // user scrolls it (ListView::setUserScrolling); a list never drawn tells nothing.
    explicit ListScrollStateHandler(QObject* parent = nullptr) : QObject(parent) {}

    class Builder {
    public:
        explicit Builder(ListView* list);
        operator ListScrollStateHandler*() const { return m_handler; }

    private:
        ListScrollStateHandler* m_handler;
    };
    static Builder create(ListView* list) { return Builder(list); }

    // The list it is attached to (its parent).
    ListView* listView() const;
    bool isAtBeginning() const { return m_atBeginning; }
    bool isAtEnd() const { return m_atEnd; }
    bool isScrolling() const { return m_scrolling; }
    QVariantList firstVisibleItem() const { return m_firstVisible; }

    // Each changed value emits its signal, in this order (the list's, and a test hook).
    void setState(bool atBeginning, bool atEnd, bool scrolling, QVariantList const& firstVisible);

signals:
    void atBeginningChanged(bool atBeginning);
    void atEndChanged(bool atEnd);
    void scrollingChanged(bool scrolling);
    void firstVisibleItemChanged(QVariantList firstVisibleItem);

private:
    bool m_atBeginning = true;
    bool m_atEnd = true;
    bool m_scrolling = false;
    QVariantList m_firstVisible;
};

// While active, its actions take the place of the page's on the action bar, beside its own Cancel
// (which drops the choice and ends choosing, as the bar's back does) and over its status line.
class MultiSelectHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::AbstractActionItem> actions READ actionList)
public:
    explicit MultiSelectHandler(QObject* parent = nullptr);
    RW_NOTIFIED(bool, isActive, setActive, false, activeChanged)
    RW_STORED(QString, status, setStatus, QString())

public:
    // The bar's Cancel while choosing (titled "Cancel"; its own, not among the actions).
    AbstractActionItem* cancelAction() const { return m_cancel; }
    // Ends choosing with nothing chosen: the list's selection is cleared first.
    void cancel();
    // Reparents (QML-declared actions are found by name among the children).
    void addAction(AbstractActionItem* action);
    // Deletes them.
    void removeAllActions();
    int actionCount() const { return m_actions.size(); }
    AbstractActionItem* actionAt(int i) const;

signals:
    void activeChanged(bool active);

private:
    QQmlListProperty<AbstractActionItem> actionList();
    QVector<QPointer<AbstractActionItem>> m_actions;
    AbstractActionItem* m_cancel;
};

}  // namespace wm::rillwork

#endif
