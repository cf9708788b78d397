// Control::onScreen: where the tree places a node on the phone's screen.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

namespace wm::rillwork {

namespace {

// A system dialog over the application takes the focus from what it covers.
[[maybe_unused]] bool const st_watchesDialogs = [] {
    system::SystemUiBase::setDialogObserver(&Control::screenChanged);
    return true;
}();

// Whether the panes holding the page show it, up to the outermost, which must be the scene (when
// the application has one).
bool prv_paneShows(Page const* page) {
    QObject const* shown = page;
    for (QObject const* pane = page->parent(); pane; shown = pane, pane = pane->parent()) {
        if (auto const* navigation = qobject_cast<NavigationPane const*>(pane)) {
            if (navigation->top() != shown) return false;
        } else if (auto const* tab = qobject_cast<Tab const*>(pane)) {
            if (tab->content() != shown) return false;
        } else if (auto const* tabs = qobject_cast<TabbedPane const*>(pane)) {
            if (tabs->activeTab() != shown) return false;
        } else {
            break;
        }
    }
    Application const* application = Application::instance();
    AbstractPane const* scene = application ? application->scene() : nullptr;
    return !scene || scene == shown;
}

}  // namespace

bool Control::onScreen(QObject const* node) {
    if (!node || !system::SystemDialog::shownDialogs().isEmpty()) return false;
    QList<AbstractDialog*> const open = AbstractDialog::openSheets();
    QObject const* at = node;
    for (; at; at = at->parent()) {
        if (auto const* visual = qobject_cast<VisualNode const*>(at); visual && !visual->isVisible()) return false;
        if (qobject_cast<Page const*>(at) || qobject_cast<AbstractDialog const*>(at)) break;
        // Kept aside by an object that draws nothing (a pane holding a control it took out).
        if (!qobject_cast<UIObject const*>(at)) return false;
    }
    // A control no page or dialog holds (taken out of its container) is not drawn.
    if (!at) return false;
    if (auto const* dialog = qobject_cast<AbstractDialog const*>(at)) return !open.isEmpty() && open.last() == dialog;
    auto const* page = static_cast<Page const*>(at);
    if (auto const* sheet = qobject_cast<Sheet const*>(page->parent()))
        return !open.isEmpty() && open.last() == sheet && sheet->content() == page;
    return open.isEmpty() && prv_paneShows(page);
}

}  // namespace wm::rillwork
