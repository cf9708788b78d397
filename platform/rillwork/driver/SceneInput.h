// A pointer and keyboard on the drawn scene, as a phone's touch screen and keyboard: a tap reaches
// the control drawn under it (buttons, list rows, tabs, bar actions, the bar's Back (a navigation
// pane's: it goes back as Escape does), the overflow menu and its actions, toggles, drop-downs and
// their options, text fields, system dialog and toast buttons) and acts on it as the driver's
// commands do (UserActions.h); keys go to the focused text field (at its cursor, which Left and
// Right move) or token entry, Return submits it where its submit key says so, else breaks its line
// (a token entry's query becomes a token), Ctrl+V pastes, a long press on a field opens its menu
// (Paste) and one on a token its menu (which takes the next tap: its action, else it closes),
// Escape goes back; the wheel scrolls the list under the
// pointer by rows, Page Down and Page Up the front's list by a screen, Home and End to its beginning
// and its end (as do the arrow keys by a row while no text field takes them). Points are in scene
// pixels of the renderer's last picture. Nothing hidden, disabled or under an open sheet or dialog
// is reached.
#ifndef WM_RILLWORK_SCENEINPUT_H
#define WM_RILLWORK_SCENEINPUT_H

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

namespace wm::extensions::rillwork::tokenentry {
class TokenData;
}

namespace wm::rillwork {

namespace detail {
struct DrawnItem;
}

class AbstractActionItem;
class AbstractTextControl;
class Control;
class ImageButton;
class ListView;
class Page;
class SceneRenderer;
class ScrollView;

class SceneInput {
public:
    // The control a tap at the point reaches: of what was drawn there, the topmost (highest layer,
    // then last drawn), then the nearest of it and its ancestors that takes taps; the page itself
    // for its overflow marker, the navigation pane for the back its bar draws. Null when none does or
    // it is disabled.
    static QObject* targetAt(SceneRenderer const& renderer, QPoint const& point);
    // The topmost thing drawn at the point that a touch there reaches (of a layer from lowest on;
    // -1: of those no sheet or dialog covers); null for none.
    static detail::DrawnItem const* topAt(SceneRenderer const& renderer, QPoint const& point, int lowest = -1);

    // Taps what the point reaches (the open overflow menu first), its touches (down, up) going
    // first to what takes touches there; false when nothing took it.
    bool tap(SceneRenderer const& renderer, QPoint const& point);
    // A finger held on the point: on a recipients field's token, the token's menu shows
    // (TokenEntry::longPress); on a text field, it takes the focus and its menu opens
    // (TextEditMenu.h: Paste, while the clipboard holds a text); false when none opened. Other
    // context menus are the finger's (Finger.h).
    bool longPress(SceneRenderer const& renderer, QPoint const& point);
    // The token of an enabled recipients field drawn at the point, if any.
    static wm::extensions::rillwork::tokenentry::TokenData* tokenAt(SceneRenderer const& renderer, QPoint const& point);
    // The clipboard's text put into the field keys go to, as Ctrl+V does; false when there is no
    // such field or nothing to paste.
    bool paste();
    // A finger held down at the point: an image button it reaches shows pressed until release(),
    // which lifts it (the tap is tap()'s).
    void press(SceneRenderer const& renderer, QPoint const& point);
    void release();
    // A finger drawn across the screen from one point to another. Its touches go to what takes
    // touches under its start (the innermost first, then those holding it), down, moving, up, and
    // up or down it moves the list or scroll view under its start with it, within its ends (a
    // list's scroll state handlers tell it scrolls from the first move to where it rests); but told
    // the finger went down, a page in front that lets the user peek (its navigation pane's, over
    // another page, or a sheet's) takes a drag to the right instead: past half the frame, the pane
    // goes back as the bar's Back does; a sheet springs back. False when nothing took it.
    bool drag(SceneRenderer const& renderer, QPoint const& from, QPoint const& to);
    // A key pressed (Qt::Key) with the text it types; false when nothing took it. Tab and
    // Shift+Tab (Qt::Key_Backtab) move the focus to the front's next and last field; a field that
    // takes the focus or is typed into is brought into view (ScrollView::bringIntoView).
    bool key(int key, QString const& text);
    // Scrolls the list or scroll view under the point by rows (a scroll view scrollRow pixels a
    // row), down for positive; false when there is none.
    bool scroll(SceneRenderer const& renderer, QPoint const& point, int rows);
    // A key that scrolls the front's list (Qt::Key_PageDown, _PageUp, _Home, _End, _Down, _Up),
    // else its largest scroll view; false when it is none of those or there is neither.
    bool scrollKey(SceneRenderer const& renderer, int key);

    // The shown list of the front that takes the most room on the picture; of that object name
    // when one is given. Null when there is none.
    static ListView* frontList(SceneRenderer const& renderer, QObject* front, QString const& name = QString());
    // The list's rows on the picture: their number in its walking order and where each was drawn.
    static QList<QPair<int, QRect>> drawnRows(SceneRenderer const& renderer, ListView* list);
    // The rows a swipe or a drag of the list holds on to: those drawn, else, where the list's head
    // fills its view, its first row at its place under the head (not drawn, with no height).
    static QList<QPair<int, QRect>> heldRows(SceneRenderer const& renderer, ListView* list);
    // Scrolls the list a screen towards its end (down) or its beginning, as a finger's swipe does;
    // false when the picture shows that end already.
    static bool swipe(SceneRenderer const& renderer, ListView* list, bool down);

    // The open overflow menu's actions and where each is drawn; empty when it is closed.
    QList<QPair<AbstractActionItem*, QRect>> menu() const;
    // The text field or token entry keys go to: the one tapped last, else the one the virtual
    // keyboard is up for; null when none is, it is no longer in front or it lost its focus since
    // (its page left the screen).
    Control* focused() const;

    // How soon after a tap a second one on the same place makes a double tap, as the phone's
    // controls tell taps apart.
    static constexpr int doubleTapMs = 500;
    static constexpr int menuRowHeight = 88;
    static constexpr int menuWidth = 420;
    // How far a scroll view goes for a row of the wheel or an arrow key.
    static constexpr int scrollRow = 80;

private:
    // Acts on the target as a tap does; heard: it heard the tap's touches already.
    bool prv_act(QObject* target, SceneRenderer const& renderer, QPoint const& point, bool heard);
    // A tap on the virtual keyboard: its key types into the focused field.
    bool prv_typeKey(SceneRenderer const& renderer, QPoint const& point);
    void prv_focus(Control* control);
    // A picker or drop-down that opens takes the focus: the field being typed gives it up.
    void prv_unfocus();
    // The focus to the front's next field taking text (its last: !forward), round; false for none.
    bool prv_focusNext(bool forward);
    // A key's scroll of the front's largest scroll view.
    static bool prv_scrollViewKey(SceneRenderer const& renderer, int key);
    // The view scrolled by that many pixels (up: negative) within its content.
    static bool prv_scrollBy(SceneRenderer const& renderer, ScrollView* view, int by);

    QPointer<Control> m_focused;
    QPointer<ImageButton> m_pressed;
    QPointer<Page> m_menuPage;
    // The page's actions its bar did not show, and the overflow marker the menu opens from.
    QList<QPointer<AbstractActionItem>> m_menuActions;
    QRect m_menuAnchor;
};

}  // namespace wm::rillwork

#endif
