#include "platform/rillwork/NavigationPane.h"

#include "platform/rillwork/Control.h"
#include "platform/rillwork/detail/QmlList.h"

#include <QTimer>

namespace wm::rillwork {

namespace {
bool st_immediate = false;
}

void NavigationPane::setTransitionsImmediate(bool immediate) { st_immediate = immediate; }

void NavigationPane::prv_later(void (NavigationPane::*signal)(Page*), Page* page) {
    if (st_immediate) {
        emit(this->*signal)(page);
        return;
    }
    QPointer<Page> guarded(page);
    QTimer::singleShot(0, this, [this, signal, guarded] {
        if (guarded) emit(this->*signal)(guarded.data());
    });
}

void NavigationPane::push(Page* page) {
    if (!page || m_pages.contains(page)) return;
    QPointer<Page> covered(top());
    page->setParent(this);
    m_pages.append(page);
    Control::loseFocusWithin(covered);
    Control::screenChanged();
    prv_later(&NavigationPane::pushTransitionEnded, page);
}

Page* NavigationPane::pop() {
    // Pages deleted while in the stack leave null entries; they are not a top.
    while (!m_pages.isEmpty() && !m_pages.last()) m_pages.removeLast();
    if (m_pages.isEmpty()) return nullptr;
    QPointer<Page> page(m_pages.takeLast());
    // Out of the stack first: what the commit does sees the page gone.
    Control::loseFocusWithin(page);
    Control::screenChanged();
    if (page) prv_later(&NavigationPane::popTransitionEnded, page);
    return page;
}

void NavigationPane::insert(int index, Page* page) {
    if (!page || m_pages.contains(page)) return;
    index = qBound(0, index, m_pages.size());
    page->setParent(this);
    m_pages.insert(index, page);
    Control::screenChanged();
}

bool NavigationPane::remove(Page* page) {
    if (!page || !m_pages.removeOne(page)) return false;
    Control::loseFocusWithin(page);
    Control::screenChanged();
    return true;
}

Page* NavigationPane::at(int index) const { return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr; }

int NavigationPane::indexOf(Page* page) const { return m_pages.indexOf(page); }

QQmlListProperty<Page> NavigationPane::pageList() {
    return detail::qmlList<NavigationPane, Page, &NavigationPane::prv_declare, &NavigationPane::count,
                           &NavigationPane::at>(this);
}

void Tab::setContent(AbstractPane* content) {
    if (content == m_content) return;
    if (m_content && m_content->parent() == this) delete m_content.data();
    if (content) content->setParent(this);
    m_content = content;
    Control::screenChanged();
}

void TabbedPane::add(Tab* tab) {
    if (!tab || m_tabs.contains(tab)) return;
    tab->setParent(this);
    m_tabs.append(tab);
    if (!m_active) m_active = tab;
}

Tab* TabbedPane::at(int index) const { return index >= 0 && index < m_tabs.size() ? m_tabs[index] : nullptr; }

void TabbedPane::setActiveTab(Tab* tab) {
    if (!tab || tab == m_active || !m_tabs.contains(tab)) return;
    QPointer<Tab> left(m_active);
    m_active = tab;
    if (left) Control::loseFocusWithin(left->content());
    Control::screenChanged();
    emit activeTabChanged(tab);
}

void TabbedPane::setSidebarState(int state) {
    if (state == m_sidebar) return;
    m_sidebar = state;
    emit sidebarStateChanged(SidebarState::Type(state));
}

QQmlListProperty<Tab> TabbedPane::tabList() {
    return detail::qmlList<TabbedPane, Tab, &TabbedPane::add, &TabbedPane::count, &TabbedPane::at>(this);
}

}  // namespace wm::rillwork
