// Drives one NavigationPane as a stack of activities' pages. A push or replaceTop while another
// push's transition runs waits for its end, in order; a page is deleted only after its pop
// transition, on replaceTop once the new page is in, or at once by finish. Each pushed page remembers its activity
// ("PROP_ACT") and whether the back button shows while it is on top ("PROP_SHOWBACK"). UI thread only.
#ifndef PAVUI_NAVIGATIONCONTEXT_H
#define PAVUI_NAVIGATIONCONTEXT_H

#include "platform/rillwork/NavigationPane.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class Activity;

class NavigationContext : public QObject {
    Q_OBJECT
public:
    // Enables peeking on the pane; does not own it.
    explicit NavigationContext(wm::rillwork::NavigationPane* pane, QObject* parent = nullptr);
    ~NavigationContext() override;

    wm::rillwork::NavigationPane* navigationPane() const { return m_pane; }

    // Callers pass showBack true for pushed pages, false for root pages; forcePush animates even the
    // first page (replaceTop).
    // A push while another one's transition runs is done when that one ends (the context holds the
    // activity meanwhile and deletes it when it goes first).
    void push(Activity* activity, bool showBack, bool forcePush = false);
    bool pushInProgress() const { return m_pushInProgress; }
    // The current top goes once the new page's push transition has ended.
    void replaceTop(Activity* activity, bool showBack);
    void performPop(Activity* activity);
    // Removes and deletes the page (and with it its activity) at once; what it held goes back to the
    // system a moment later.
    void finish(wm::rillwork::Page* page);
    // Deletes every page on the pane and what waits, and stops following the pane's transitions: a
    // pane that outlives its context (a card's, which the next card drives) is left empty to it.
    void release();

    // The metatype "QPointer<pavui::Activity>" of "PROP_ACT", registered on first use.
    static int activityMetaTypeId();

signals:
    void firstPagePushed();
    // The pop left the pane empty.
    void handleLastPagePop();
    // False when a page covers the root page, true when the root page is on top again.
    void topPageVisibilityChanged(bool visible);

public slots:
    void popTransitionEnded(wm::rillwork::Page* page);
    void pushTransitionEnded(wm::rillwork::Page* page);

private:
    // A push or replaceTop that waits for the running push transition.
    struct Waiting {
        QPointer<Activity> activity;
        bool showBack;
        bool replace;
    };

    static Activity* prv_activityOf(const wm::rillwork::Page* page);
    void prv_push(Activity* activity, bool showBack, bool forcePush);
    void prv_pushWaiting();

    QPointer<wm::rillwork::Page> m_pageToReplace;
    QPointer<wm::rillwork::NavigationPane> m_pane;
    bool m_pushInProgress = false;
    QList<Waiting> m_waiting;
};

using SpNavigationContext = QSharedPointer<NavigationContext>;

}  // namespace pavui

#endif
