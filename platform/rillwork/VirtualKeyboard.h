// The phone's on-screen keyboard, as a touch phone brings it up [ours]: a text control (a text
// field, a text area, a token entry) on the screen (Control::onScreen) that takes the focus, or that
// holds it and asks for it again, brings it up, unless the device has a keyboard of its own; it goes
// down once no text control on the screen holds the focus, or when the application asks
// (virtualkeyboard_hide; the field keeps its focus). What it
// does is settled on the next turn (a focus going from one field to another leaves it up) and told
// through the native events (platform/wm/nfx.h): VISIBLE and INFO with its height, HIDDEN.
// A page is laid out for it as its resize behaviour says when it comes up for the page's field (the
// platform lays the page out then, and keeps that while the keyboard stays): above it, or under it.
#ifndef WM_RILLWORK_VIRTUALKEYBOARD_H
#define WM_RILLWORK_VIRTUALKEYBOARD_H

#include <QObject>
#include <QPointer>

namespace wm::rillwork {

class Control;
class Page;

class VirtualKeyboard : public QObject {
    Q_OBJECT
public:
    // Its height on the 720 × 1280 screen, upright and turned.
    static constexpr int portraitHeight = 512;
    static constexpr int landscapeHeight = 320;

    // Whether a control takes typed text (and so brings the keyboard up).
    static bool takesText(QObject const* control);
    // A control's focus changed, or it asked for the focus (again).
    static void focusChanged(Control* control);
    static void focusRequested(Control* control);
    // What the screen shows may have changed: the keyboard follows on the next turn.
    static void screenChanged();
    // The application's scene was replaced: the keyboard up for a field of the one that left goes
    // down at once, not on a turn the next scene may never give it.
    static void sceneChanged();
    // The user taps a focused field whose keyboard went down: it comes up again.
    static void bringUp(Control* field);

    // The keyboard's height while it shows, else 0 (also while it is going down).
    static int height();
    // The field it is up for; null when it is down or came up for no field (a test's event).
    static Control* field();
    // Whether the page is drawn above the keyboard (else under it): as its resize behaviour said
    // when the keyboard came up for its field, else as it says now.
    static bool makesRoom(Page const* page);

private:
    VirtualKeyboard();
    static VirtualKeyboard* prv_instance();
    // The app asked the platform to hide it.
    static void prv_hideRequested();
    void prv_schedule();
    void prv_settle();
    // The newest text control that holds the focus, when one does.
    Control* prv_focusedField();

    QList<QPointer<Control>> m_focused;
    // Up for a field (not for a test's event): the field, and its page as laid out then.
    bool m_mine = false;
    QPointer<Control> m_field;
    QPointer<Page> m_page;
    bool m_room = false;
    // The application sent it down while this field kept the focus.
    QPointer<Control> m_sentDown;
    bool m_hideAsked = false;
    static bool const st_hears;
    bool m_scheduled = false;
};

}  // namespace wm::rillwork

#endif
