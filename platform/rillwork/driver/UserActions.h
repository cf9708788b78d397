// What a user's touch does to the scene, shared by the driver's commands and the window's clicks
// and keys: what is in front, whether a control can be reached, and the presses themselves.
#ifndef WM_RILLWORK_USERACTIONS_H
#define WM_RILLWORK_USERACTIONS_H

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QObject;

namespace wm::rillwork {
class AbstractActionItem;
class AbstractPane;
class ActionSet;
class ListView;
class MultiSelectHandler;
class Page;
class TabbedPane;
}  // namespace wm::rillwork

namespace wm::rillwork::user {

// The application's scene when it is a tabbed pane, else null.
TabbedPane* tabs();
// The pane the user looks at: the active tab's, else the scene.
AbstractPane* activePane();
// What the user acts on: the newest open sheet or dialog, else the active pane's top page.
QObject* front();

// Hidden when the object or a visual ancestor below the root is hidden (null root: any ancestor),
// or it is an action of a list's multi-select handler that is not active, or a page's own action
// while one is.
bool shown(QObject const* object, QObject const* root);
// The multi-select handler of a shown list of the page while it is active (its rows being chosen).
MultiSelectHandler* choosing(Page* page);
// The actions a page's bar shows: while a list of it chooses rows, its handler's Cancel and actions,
// else the page's own.
QList<AbstractActionItem*> barActions(Page* page);
// Disabled when the object or an ancestor below the root says so (null root: any ancestor).
bool enabled(QObject const* object, QObject const* root);

// The texts an object and its shown descendants show (titles, texts, descriptions, statuses), in
// tree order, never a password field's text; a dialog inside it is not the object's. Without
// actions: not those of its action sets (a row's context menu) nor of a list's multi-select
// handler (drawn on the bar, if at all), only what the object itself draws.
QStringList shownTexts(QObject const* object, bool withActions = true);
// The texts its controls draw, as a row's label reads them: shownTexts without actions, nor what a
// container keeps as properties of its own (a document's root holding a row's data), which no
// control draws.
QStringList drawnTexts(QObject const* object);
// Whether the object or a shown descendant draws a picture: an image view with an image or a source.
bool drawsPicture(QObject const* object);
// The control a long press shows the action set on: the one it was added to; none for a set that
// no control holds (kept aside by its owner), which no long press shows.
QObject* actionSetControl(ActionSet const* set);

// Clicks a button, image button or toggle, triggers an action or shortcut; false when the object
// is none of these. The object may be gone afterwards (a sheet that closes frees its buttons).
bool press(QObject* picked);
// Cancels the newest system dialog (its cancel button), else closes the front sheet or dialog,
// else the open sidebar of the tabs, else ends a front list's choosing, else presses the active pane's top page's own
// back button or, without one, pops the page; the error text.
QString back();

// The index path of a realised row of the list; empty when the node is none of its rows.
QVariantList rowPath(ListView* list, QObject const* row);

// While it lives, the user scrolls the list (as a finger's fling takes it where a command says):
// its scroll state handlers tell so, and where it came to rest once it is gone.
class UserScrolling {
public:
    explicit UserScrolling(ListView* list);
    ~UserScrolling();
    UserScrolling(UserScrolling const&) = delete;
    UserScrolling& operator=(UserScrolling const&) = delete;

private:
    QPointer<ListView> m_list;
};

}  // namespace wm::rillwork::user

#endif
