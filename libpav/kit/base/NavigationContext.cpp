#include "pavui/NavigationContext.h"

#include "pav/Log.h"
#include "pavui/Activity.h"
#include "pavui/giveBackFreedMemory.h"

namespace pavui {

namespace {

const char st_activityProperty[] = "PROP_ACT";
const char st_showBackProperty[] = "PROP_SHOWBACK";

}  // namespace

using wm::rillwork::NavigationPane;
using wm::rillwork::Page;

NavigationContext::NavigationContext(NavigationPane* pane, QObject* parent) : QObject(parent), m_pane(pane) {
    m_pane->setPeekEnabled(true);
    connect(m_pane, &NavigationPane::popTransitionEnded, this, &NavigationContext::popTransitionEnded);
    connect(m_pane, &NavigationPane::pushTransitionEnded, this, &NavigationContext::pushTransitionEnded);
}

int NavigationContext::activityMetaTypeId() {
    static const int st_id = qRegisterMetaType<QPointer<Activity>>("QPointer<pavui::Activity>");
    return st_id;
}

Activity* NavigationContext::prv_activityOf(const Page* page) {
    if (!page) return nullptr;
    QVariant value = page->property(st_activityProperty);
    if (!value.canConvert(activityMetaTypeId())) return nullptr;
    return value.value<QPointer<Activity>>();
}

NavigationContext::~NavigationContext() {
    for (const Waiting& waiting : m_waiting) delete waiting.activity.data();
}

void NavigationContext::push(Activity* activity, bool showBack, bool forcePush) {
    if (m_pushInProgress) {
        if (activity) m_waiting.append({activity, showBack, false});
        return;
    }
    prv_push(activity, showBack, forcePush);
}

void NavigationContext::prv_push(Activity* activity, bool showBack, bool forcePush) {
    Page* page = activity ? activity->page() : nullptr;
    if (!page) {
        PAV_LOG(pav::LogFilter::Warning) << "push without a page";
        return;
    }
    m_pushInProgress = true;
    if (Activity* covered = prv_activityOf(m_pane->top())) covered->onVisibilityChanged(false);

    page->setProperty(st_activityProperty, QVariant::fromValue(QPointer<Activity>(activity)));
    page->setProperty(st_showBackProperty, showBack);
    activity->setParent(page);
    m_pane->setBackButtonsVisible(showBack);

    if (m_pane->count() == 0 && !forcePush) {
        m_pane->insert(0, page);
        m_pushInProgress = false;
        emit firstPagePushed();
    } else {
        m_pane->push(page);
    }
    activity->onVisibilityChanged(true);
    if (m_pane->count() == 2) emit topPageVisibilityChanged(false);
}

void NavigationContext::replaceTop(Activity* activity, bool showBack) {
    if (m_pane->count() == 0) {
        PAV_LOG(pav::LogFilter::Warning) << "Attempt to replace top page when no pages have been pushed";
        return;
    }
    // Waits like a push: the top to replace is the one shown when its turn comes.
    if (m_pushInProgress) {
        if (activity) m_waiting.append({activity, showBack, true});
        return;
    }
    m_pageToReplace = m_pane->top();
    prv_push(activity, showBack, true);
}

void NavigationContext::prv_pushWaiting() {
    while (!m_pushInProgress && !m_waiting.isEmpty()) {
        const Waiting next = m_waiting.takeFirst();
        if (!next.activity) continue;
        if (next.replace)
            replaceTop(next.activity, next.showBack);
        else
            prv_push(next.activity, next.showBack, false);
    }
}

void NavigationContext::performPop(Activity* activity) {
    m_pushInProgress = false;
    Page* page = activity ? activity->page() : nullptr;
    if (page && page == m_pane->top()) {
        PAV_USER_EVENT("performPop");
        m_pane->pop();
        if (m_pane->count() == 1)
            emit topPageVisibilityChanged(true);
        else if (m_pane->count() == 0)
            emit handleLastPagePop();
    } else {
        PAV_LOG(pav::LogFilter::Info)
            << "Finishing non-top page, support for this will be deprecated! See '#replaceTop()'";
        finish(page);
    }
    prv_pushWaiting();
}

void NavigationContext::finish(Page* page) {
    if (!page) {
        PAV_LOG(pav::LogFilter::Warning) << "Page was NULL!";
    } else {
        if (Activity* activity = prv_activityOf(page)) activity->onFinish();
        m_pane->remove(page);
        page->setParent(nullptr);
        delete page;
        giveBackFreedMemorySoon();
    }
    if (Page* top = m_pane->top()) {
        if (Activity* activity = prv_activityOf(top)) activity->onVisibilityChanged(true);
        QVariant showBack = top->property(st_showBackProperty);
        m_pane->setBackButtonsVisible(!showBack.isValid() || showBack.toBool());
    }
}

void NavigationContext::release() {
    for (const Waiting& waiting : m_waiting) delete waiting.activity.data();
    m_waiting.clear();
    m_pushInProgress = false;
    m_pageToReplace.clear();
    if (!m_pane) return;
    disconnect(m_pane, nullptr, this, nullptr);
    for (int i = m_pane->count() - 1; i >= 0; --i) {
        Page* page = m_pane->at(i);
        if (!page) continue;
        if (Activity* activity = prv_activityOf(page)) activity->onFinish();
        m_pane->remove(page);
        page->setParent(nullptr);
        delete page;
    }
    // Entries of pages deleted elsewhere go too: the pane is empty for the next context.
    while (m_pane->count() > 0) m_pane->pop();
}

void NavigationContext::popTransitionEnded(Page* page) { finish(page); }

void NavigationContext::pushTransitionEnded(Page* page) {
    m_pushInProgress = false;
    if (m_pageToReplace) {
        Page* replaced = m_pageToReplace;
        m_pageToReplace.clear();
        finish(replaced);
    }
    prv_pushWaiting();
}

}  // namespace pavui
