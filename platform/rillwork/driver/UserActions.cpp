#include "platform/rillwork/driver/UserActions.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"

#include <algorithm>

namespace wm::rillwork::user {

TabbedPane* tabs() {
    auto* application = Application::instance();
    return application ? qobject_cast<TabbedPane*>(application->scene()) : nullptr;
}

AbstractPane* activePane() {
    auto* application = Application::instance();
    if (!application) return nullptr;
    if (auto* tabbed = tabs()) return tabbed->activeTab() ? tabbed->activeTab()->content() : nullptr;
    return application->scene();
}

QObject* front() {
    QList<AbstractDialog*> const open = AbstractDialog::openSheets();
    if (!open.isEmpty()) return open.last();
    AbstractPane* pane = activePane();
    if (auto* navigation = qobject_cast<NavigationPane*>(pane)) return navigation->top();
    return pane;
}

bool shown(QObject const* object, QObject const* root) {
    // A page's own action is off the bar while a list of the page chooses rows.
    if (auto* page = qobject_cast<Page*>(object ? object->parent() : nullptr);
        page && qobject_cast<AbstractActionItem const*>(object) &&
        !barActions(page).contains(static_cast<AbstractActionItem*>(const_cast<QObject*>(object))))
        return false;
    for (QObject const* at = object; at && at != root; at = at->parent()) {
        auto const* node = qobject_cast<VisualNode const*>(at);
        if (node && !node->isVisible()) return false;
        // A row a list made apart to pin it repeats one of its rows: the list's rows name it.
        if (qobject_cast<ListView const*>(at->parent()) && !ListView::apartPath(at).isEmpty()) return false;
        if (auto const* choosing = qobject_cast<MultiSelectHandler const*>(at); choosing && !choosing->isActive())
            return false;
    }
    return true;
}

MultiSelectHandler* choosing(Page* page) {
    if (!page) return nullptr;
    for (ListView* list : page->findChildren<ListView*>()) {
        MultiSelectHandler* handler = list->multiSelectHandler();
        if (handler && handler->isActive() && shown(list, page)) return handler;
    }
    return nullptr;
}

QList<AbstractActionItem*> barActions(Page* page) {
    QList<AbstractActionItem*> actions;
    if (!page) return actions;
    if (MultiSelectHandler* handler = choosing(page)) {
        actions << handler->cancelAction();
        for (int i = 0; i < handler->actionCount(); ++i)
            if (handler->actionAt(i)) actions << handler->actionAt(i);
        return actions;
    }
    for (int i = 0; i < page->actionCount(); ++i)
        if (page->actionAt(i)) actions << page->actionAt(i);
    return actions;
}

bool enabled(QObject const* object, QObject const* root) {
    for (QObject const* at = object; at && at != root; at = at->parent()) {
        QVariant const enabled = at->property("enabled");
        if (enabled.isValid() && !enabled.toBool()) return false;
    }
    return true;
}

namespace {

void prv_collect(QObject const* object, QObject const* root, QStringList& texts, bool withActions,
                 bool containers = true) {
    if (auto const* node = qobject_cast<VisualNode const*>(object); node && !node->isVisible()) return;
    if (qobject_cast<ListView const*>(object->parent()) && !ListView::apartPath(object).isEmpty()) return;
    if (object != root && qobject_cast<AbstractDialog const*>(object)) return;
    if (!withActions && (qobject_cast<ActionSet const*>(object) || qobject_cast<AbstractActionItem const*>(object) ||
                         qobject_cast<MultiSelectHandler const*>(object)))
        return;
    // What a password field holds is never shown.
    auto const* field = qobject_cast<AbstractTextControl const*>(object);
    bool const secret = field && field->inputMode() == TextInputMode::Password;
    // A container draws none of its own: what a document's root keeps as properties is data.
    bool const drawsNone = !containers && qobject_cast<Container const*>(object);
    for (char const* name : {"title", "text", "description", "status"}) {
        if (drawsNone || (secret && name == QLatin1String("text"))) continue;
        QString const value = object->property(name).toString();
        if (!value.isEmpty()) texts.append(value);
    }
    for (QObject const* child : object->children()) prv_collect(child, root, texts, withActions, containers);
}

}  // namespace

QStringList shownTexts(QObject const* object, bool withActions) {
    QStringList texts;
    if (object) prv_collect(object, object, texts, withActions);
    return texts;
}

QStringList drawnTexts(QObject const* object) {
    QStringList texts;
    if (object) prv_collect(object, object, texts, false, false);
    return texts;
}

bool drawsPicture(QObject const* object) {
    if (!object) return false;
    QList<ImageView const*> images = object->findChildren<ImageView const*>();
    if (auto const* own = qobject_cast<ImageView const*>(object)) images.prepend(own);
    return std::any_of(images.begin(), images.end(), [object](ImageView const* image) {
        return shown(image, object) && (!image->imageSource().isEmpty() || !image->image().isNull());
    });
}

QObject* actionSetControl(ActionSet const* set) {
    // A set is added to a control, which holds it; one only held (kept aside until its row's state
    // offers it) is shown by no long press.
    auto* control = set ? qobject_cast<Control*>(set->parent()) : nullptr;
    if (!control) return nullptr;
    for (int i = 0; i < control->actionSetCount(); ++i)
        if (control->actionSetAt(i) == set) return control;
    return nullptr;
}

bool press(QObject* picked) {
    if (auto* button = qobject_cast<Button*>(picked))
        button->click();
    else if (auto* image = qobject_cast<ImageButton*>(picked))
        image->click();
    else if (auto* toggle = qobject_cast<AbstractToggleButton*>(picked))
        toggle->click();
    else if (auto* action = qobject_cast<AbstractActionItem*>(picked))
        action->trigger();
    else if (auto* shortcut = qobject_cast<AbstractShortcut*>(picked))
        shortcut->trigger();
    else
        return false;
    return true;
}

QString back() {
    if (QList<system::SystemDialog*> const asked = system::SystemDialog::shownDialogs(); !asked.isEmpty()) {
        system::SystemDialog::finish(asked.last(), system::SystemUiResult::CancelButtonSelection);
        return QString();
    }
    QList<AbstractDialog*> const open = AbstractDialog::openSheets();
    if (!open.isEmpty()) {
        open.last()->close();
        return QString();
    }
    // An open sidebar over the tabs' pages closes.
    if (TabbedPane* tabbed = tabs(); tabbed && tabbed->sidebarState() != SidebarState::Hidden) {
        tabbed->setSidebarState(SidebarState::Hidden);
        return QString();
    }
    // A list choosing rows in front stops choosing, its choice dropped, as its bar's back does.
    if (MultiSelectHandler* handler = choosing(qobject_cast<Page*>(front()))) {
        handler->cancel();
        return QString();
    }
    auto* pane = qobject_cast<NavigationPane*>(activePane());
    if (!pane || pane->count() < 2) return QStringLiteral("nothing to go back from");
    // A page's own back button takes the bar's back: what it does is what going back does.
    if (ActionItem* own = pane->top()->navigationBackButton()) {
        if (!enabled(own, nullptr)) return QStringLiteral("the page's back button is disabled");
        own->trigger();
        return QString();
    }
    pane->pop();
    return QString();
}

QVariantList rowPath(ListView* list, QObject const* row) {
    for (auto const& [path, node] : list->realizedRows())
        if (node == row) return path;
    // A row the list made apart to pin it (a sticky header far above its section's items shown).
    if (row && row->parent() == list) return ListView::apartPath(row);
    return QVariantList();
}

UserScrolling::UserScrolling(ListView* list) : m_list(list) {
    if (list) list->setUserScrolling(true);
}

UserScrolling::~UserScrolling() {
    if (m_list) m_list->setUserScrolling(false);
}

}  // namespace wm::rillwork::user
