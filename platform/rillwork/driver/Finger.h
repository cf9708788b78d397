// A user's finger on the drawn scene, through which the driver's commands act: it presses a
// control only where the control is drawn, with a size, on the screen, and where it is the topmost
// thing a press there lands on (not under a sheet, a dialog or a toast); anything else it refuses,
// saying why ("drawn 0 × 0 at 12,40", "under the dialog \"deleteContactLayer\""). As a user would,
// it first scrolls a list to a row out of view, opens a closed drop-down for one of its values and
// the overflow menu for an action in it. A context action is a long press on the control that holds
// it; the application menu is a swipe down while no sheet or dialog is open; a shortcut is a key.
#ifndef WM_RILLWORK_FINGER_H
#define WM_RILLWORK_FINGER_H

#include "platform/rillwork/driver/SceneRenderer.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace wm::rillwork {
class ListView;
class Page;
class SceneInput;
}  // namespace wm::rillwork

namespace wm::rillwork::user {

class Finger {
public:
    // Presses go through the input, which keeps the focus and the open overflow menu.
    explicit Finger(SceneInput& input);

    // Draws the scene as it is now; what follows is judged on that picture.
    void look();
    SceneRenderer const& renderer() const { return m_renderer; }

    // On the last picture, without changing the scene: whether a press can land on the object,
    // the error text when it cannot, else empty with the point in *at. A long press (a context
    // menu) lands on anything drawn in the object; a tap must reach the object itself.
    QString reachable(QObject const* object, QPoint* at, bool longPress = false) const;
    // Whether the object's area can take a swipe: drawn, sized and in front at some point.
    bool swipeable(QObject const* object) const;
    // Whether the object lies in a scroll view out of its viewport, with a size, and a swipe on the
    // view would bring it in.
    bool swipeableTo(QObject const* object) const;
    // Whether a tap reaches the page's overflow marker; where, in *at.
    bool overflowReachable(Page const* page, QPoint* at = nullptr) const;

    // Taps the object as a finger does (a control, an action, an option, a system dialog's or a
    // toast's button, a completion, a tile), after what a user does first; the error text.
    QString tap(QObject* object);
    // Taps a list's row, scrolled into view first; the error text.
    QString tapRow(ListView* list, QVariantList const& path);
    // Taps the object within that area of the screen (a picker's wheel); the error text.
    QString tapWithin(QObject* object, QRect const& area);
    // A long press on the control, as a context menu opens; the error text.
    QString longPress(QObject* control);
    // A list's row scrolled into view: its node, or null when it has none.
    QObject* showRow(ListView* list, QVariantList const& path);
    // Swipes the list a screen towards its end (down) or its beginning, as a finger does: a drag
    // across it from near the edge its rows go towards (SceneInput::drag); false when it shows that
    // end already or no point of it is in front. looked: the last picture is of the scene as it is.
    bool swipe(ListView* list, bool down, bool looked = false);
    // Swipes sideways across the object, else across the screen's middle, as a finger does: down
    // near one side, across three quarters of its width, up (leftwards brings what comes next).
    // The error text.
    QString swipeAcross(QObject* object, bool left);
    // Swipes the list until a row showing the text is in view, as a user looks for it
    // (RowSearch.h), letting the application load the rows it swipes to. The row's path, empty
    // when no row shows the text (the list then shows what it showed).
    QVariantList findRow(ListView* list, QString const& text);

    // How the object is named in an error: its class, object name and text.
    static QString nameOf(QObject const* object);

    // A finger that tapped comes down again only once a second tap would no longer make a double
    // tap of it (SceneInput::doubleTapMs): it waits so, the application running meanwhile, before
    // what a gesture acts on is looked for (the scene may change while it waits).
    void pause();

private:
    QString prv_tapAt(QObject* object);
    // Swipes the list whose row holds the object until the row shows.
    void prv_showRowOf(QObject* object);
    // Swipes the scroll views the object lies in, and the list whose head holds it, until it shows.
    void prv_scrollTo(QObject* object);
    // A list's leading visual taller than its view: the list scrolled until the object shows.
    void prv_scrollLeadingTo(ListView* list, QObject* object);
    // The screen above the on-screen keyboard while it shows: where a scroll brings what is tapped.
    QRect prv_uncovered() const;
    QString prv_menuAction(QObject* action);
    QString prv_why(QObject const* object, QRect const& area) const;
    // What of the object is drawn on the screen, within what holds it.
    QRect prv_shownArea(QObject const* object) const;

    SceneInput& m_input;
    SceneRenderer m_renderer;
    // The list swiped last, and which way.
    QPointer<ListView> m_swiped;
    bool m_swipedDown = true;
    // Since the finger last tapped.
    QElapsedTimer m_tapped;
};

}  // namespace wm::rillwork::user

#endif
