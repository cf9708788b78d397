// A stack of pages. push/pop change the stack at once; their transition-ended signals arrive on
// the next event-loop turn (or at once with setTransitionsImmediate, a test hook). A page that
// leaves the screen (popped, removed, covered by a push, its tab left) gives up its focus at once
// (Control::loseFocusWithin).
#ifndef WM_RILLWORK_NAVIGATIONPANE_H
#define WM_RILLWORK_NAVIGATIONPANE_H

#include "platform/rillwork/Page.h"

#include <QUrl>

namespace wm::rillwork {

class NavigationPane : public AbstractPane {
    Q_OBJECT
    Q_PROPERTY(bool backButtonsVisible READ backButtonsVisible WRITE setBackButtonsVisible)
    Q_PROPERTY(bool peekEnabled READ isPeekEnabled WRITE setPeekEnabled)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::Page> pages READ pageList)
    Q_CLASSINFO("DefaultProperty", "pages")
public:
    explicit NavigationPane(QObject* parent = nullptr) : AbstractPane(parent) {}

    // Appends and parents the page; the page it covers gives up its focus; pushTransitionEnded(page)
    // follows.
    void push(Page* page);
    // Removes the top, which gives up its focus (it stays alive: the caller deletes it);
    // popTransitionEnded(page) follows. Null on an empty pane.
    Page* pop();
    // Places the page without transition or signal; index clamped to [0, count()].
    void insert(int index, Page* page);
    // False when the page is not in the stack; else it gives up its focus. Never deletes.
    bool remove(Page* page);
    Page* top() const { return m_pages.isEmpty() ? nullptr : m_pages.last().data(); }
    int count() const { return m_pages.size(); }
    Page* at(int index) const;
    int indexOf(Page* page) const;

    RW_STORED(bool, backButtonsVisible, setBackButtonsVisible, true)
    RW_STORED(bool, isPeekEnabled, setPeekEnabled, true)

public:
    static void setTransitionsImmediate(bool immediate);
    // Immediate transitions for the guard's lifetime.
    struct ImmediateTransitions {
        ImmediateTransitions() { setTransitionsImmediate(true); }
        ~ImmediateTransitions() { setTransitionsImmediate(false); }
        ImmediateTransitions(ImmediateTransitions const&) = delete;
        ImmediateTransitions& operator=(ImmediateTransitions const&) = delete;
    };

signals:
    void pushTransitionEnded(wm::rillwork::Page* page);
    void popTransitionEnded(wm::rillwork::Page* page);

private:
    QQmlListProperty<Page> pageList();
    void prv_declare(Page* page) { insert(count(), page); }
    void prv_later(void (NavigationPane::*signal)(Page*), Page* page);

    QVector<QPointer<Page>> m_pages;
};

struct SidebarState {
    enum Type { Hidden = 0, VisibleCompact = 1, VisibleFull = 2 };
};

class Tab : public UIObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(bool newContentAvailable READ newContentAvailable WRITE setNewContentAvailable)
    Q_PROPERTY(int unreadContentCount READ unreadContentCount WRITE setUnreadContentCount)
    Q_PROPERTY(wm::rillwork::AbstractPane* content READ content WRITE setContent)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit Tab(QObject* parent = nullptr) : UIObject(parent) {}
    RW_STORED(QString, title, setTitle, QString())
    RW_STORED(QString, description, setDescription, QString())
    RW_STORED(QUrl, imageSource, setImageSource, QUrl())
    RW_STORED(bool, newContentAvailable, setNewContentAvailable, false)
    RW_STORED(int, unreadContentCount, setUnreadContentCount, 0)

public:
    AbstractPane* content() const { return m_content; }
    // Reparents; the replaced pane is deleted when the tab owned it.
    void setContent(AbstractPane* content);

private:
    QPointer<AbstractPane> m_content;
};

class TabbedPane : public AbstractPane {
    Q_OBJECT
    Q_PROPERTY(bool showTabsOnActionBar READ showTabsOnActionBar WRITE setShowTabsOnActionBar)
    Q_PROPERTY(QQmlListProperty<wm::rillwork::Tab> tabs READ tabList)
    Q_CLASSINFO("DefaultProperty", "tabs")
public:
    explicit TabbedPane(QObject* parent = nullptr) : AbstractPane(parent) {}

    // Reparents; the first tab becomes active without a signal.
    void add(Tab* tab);
    int count() const { return m_tabs.size(); }
    Tab* at(int index) const;
    Tab* activeTab() const { return m_active; }
    // Emits activeTabChanged only on change, once the tab left gave up its focus; a tab not in the
    // pane is ignored.
    void setActiveTab(Tab* tab);
    RW_STORED(bool, showTabsOnActionBar, setShowTabsOnActionBar, false)

public:
    // Test hook: the user opens or closes the sidebar.
    void setSidebarState(int state);
    int sidebarState() const { return m_sidebar; }

signals:
    void activeTabChanged(wm::rillwork::Tab* activeTab);
    void sidebarStateChanged(wm::rillwork::SidebarState::Type sidebarState);

private:
    QQmlListProperty<Tab> tabList();

    QVector<QPointer<Tab>> m_tabs;
    QPointer<Tab> m_active;
    int m_sidebar = SidebarState::Hidden;
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::SidebarState::Type)

#endif
