// Headless driver of the running application, on when $PAV_UI_DRIVER is set: commands written to
// the server object "/pps/services/pav/uidriver/control" (zelpps write PATH "cmd::dump") are
// carried out on the UI thread and answered on "/pps/services/pav/uidriver/scene" with
// "seq:n:" (one more per command), "id::" (the command's own "id", if any), "result::" ("ok" or
// why not) and "scene:json:" (tabs, markers, each pane's pages bottom to top with their shown
// texts, open sheets and dialogs (a system dialog's title, body and buttons), recent toasts and, in
// "toastsShown", those shown now). Tabs carry their description; "lists" holds the front's shown
// lists, each with the texts of the rows it realised (those it shows and those near them) in the
// list's order, the number of the first of them ("first") and how many rows it has ("count");
// "document" the QML document the
// front was made from, "documents" those of the front and what it shows; "choosing" true while a
// list of the front page chooses rows; "controls" what the last
// "controls" listed; "invocations" what the application asked other applications to do (target,
// action, mime, uri and data of each, oldest first), as the calendar it asks to make an event sees it;
// "clipboard" the clipboard's text ("text/plain"), as a paste would give it; "keyboard", while the
// on-screen keyboard is up, the label of the field it is up for. A screenshot's answer
// also names its picture ("path::"). An answer of any size arrives: one too large for the object
// (zeld keeps an object within its largest frame) carries "parts:n:COUNT" instead of "scene", whose
// JSON is then in the part objects ".../scene.1" to ".../scene.COUNT" (platform/pps/parts.h), each
// with the answer's "seq"; else "parts:n:0".
//
// Commands run, and are answered, once nothing on the screen moves (an animation ends).
// A command is "cmd::NAME [ARGUMENT]"; further attributes "target", "text", "action", "mime",
// "uri", "data", "source", "installId", "reason", "path", "id", "list" and a place's fields complete it
// (an attribute typed json, "data:json:\"...\"", holds a JSON string: a text of several lines).
// tap, trigger, type, submit and act press as a finger does (Finger.h): only on a control drawn,
// with a size, on the screen, that is topmost where it is pressed; anything else is refused with
// why ("... is drawn 0 × 0 at 12,40", "... is under the dialog \"x\""):
//   dump                      the scene only
//   tab NAME                  activates the tab of that title or object name
//   trigger NAME              triggers the action or shortcut of that title or object name in front
//                             (on its bar, in its overflow menu, on its title bar, in a context
//                             menu), else the application menu's action of that title, else the
//                             action a row's or control's context menu shows (a long press; a
//                             list's own Select More only so, choosing that row)
//   type NAME (text::TEXT)    taps, then types into, the text control (else token entry) of that
//                             object name or label controls lists (its hint, else the label
//                             before it), or the one a composite field of that object name holds;
//                             a picker of dates and times of that name or label it opens and sets
//                             to TEXT, as "yyyy-MM-dd hh:mm"
//   submit NAME               presses that text control's Enter: it submits (else, without a submit
//                             key of its several lines, breaks the line and fails); a token
//                             entry's typed text becomes a token
//   paste NAME                taps that text control (as type finds it), long-presses it and
//                             taps its menu's Paste: the clipboard's text goes in at its cursor
//                             (refused while the clipboard holds no text)
//   tap TEXT                  taps the system dialog's button, the token entry's completion, the
//                             list row (toggling its selection in a list of multiple selection),
//                             button, toggle or picker (by what it shows or the label controls
//                             lists it by), option (selecting it) or tap-handled control showing
//                             TEXT (where a row's control of its own shows it, that control),
//                             else a row of a list out of view that shows it (as scroll to TEXT
//                             finds it)
//   back                      the phone's Back: lowers the on-screen keyboard while it is up (its
//                             field gives up the focus), else cancels the newest system dialog
//                             (its Cancel), else closes the front sheet or dialog, else ends a
//                             front list's multi-select mode (dropping its choice), else presses
//                             the active pane's top page's own back button (a chat's Back) or,
//                             without one, pops the page
//   thumbnail | fullscreen | invisible | asleep | awake | swipedown   window states
//   invoke TARGET             delivers an invocation (action, mime, uri, data attributes) from the
//                             application of group id source::GID (its install id installId::ID),
//                             else from none
//   toast [RESULT]            answers the newest toast (1, its button, by default)
//   pick KIND                 what the user chooses in the next system picker: file (path::PATH),
//                             contact (contact::N, a device contact; id::N without an id of the
//                             command's own), event (data::VCALENDAR), place
//                             (name::, latitude::, longitude::, city::, ...) or nothing
//   controls                  lists what a user can act on in front (Reachable.h) as "controls"
//   state                     controls, and what a walk checks after a step, from the same picture
//                             (ScreenState.h), as "state": the keyboard, the field it is up for
//                             and the one holding the focus, shown, in front, reached and showing
//                             their cursor; why the front's actions are out of reach; the texts
//                             of every screen's fields; the layout check's faults
//   act N                     acts on the N-th control of that list as a user's tap does (one
//                             rebuilt since, as a row's bubble drawn again: the one now shown of
//                             its kind and label)
//   scroll down|up            swipes the front's list (the one of object name list::NAME, else the
//                             one taking the most room) a screen towards its end or its beginning,
//                             a finger's drag across it
//   scroll top|end            scrolls it to its beginning or its end
//   scroll to TEXT            swipes it screen by screen until a row showing TEXT shows, letting
//                             the application load the rows each swipe brings in (RowSearch.h):
//                             away from the end it shows, else the way it was last swiped, then
//                             from where it began the other way
//   swipe left|right [NAME]   a finger's drag sideways across the control of that object name
//                             in front (else across the screen's middle), as SceneInput::drag
//                             plays it
//   pool [REASON]             pools the card
//   screenshot PATH           draws the scene into a PNG at that absolute path, and beside it
//                             PATH's name with ".layout.json" what was drawn where and the faults
//                             found (SceneRenderer::report); the answer names the picture ("path::"
//                             and the scene's "screenshot")
#ifndef WM_RILLWORK_UIDRIVER_H
#define WM_RILLWORK_UIDRIVER_H

#include "platform/rillwork/driver/Reachable.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace wm::rillwork {

class UiDriver : public QObject {
    Q_OBJECT
public:
    static constexpr char const* controlPath = "/pps/services/pav/uidriver/control";
    static constexpr char const* scenePath = "/pps/services/pav/uidriver/scene";

    // Serves the two objects through zeld when listen is true.
    explicit UiDriver(QObject* parent = nullptr, bool listen = true);
    ~UiDriver() override;

    // Carries out one command (attribute name to value); the error text, empty on success.
    QString execute(QVariantMap const& command);
    // The scene as the answers carry it.
    QJsonObject scene() const;
    // A command's attribute lines ("name:type:value") by name.
    static QVariantMap attributes(QStringList const& lines);

private:
    void prv_readable();
    // Carries out the commands waiting and answers them, once the scene stands still (anyway: at
    // once, after the longest wait).
    void prv_next(bool anyway = false);
    void prv_answer(QString const& id, QString const& result);
    void prv_write(int fd, std::string const& path, std::string const& frame);
    // Logs what zeld refused of the answers written so far.
    void prv_heedRefusals();
    void prv_stop();

    // The longest the driver waits for the scene to stand still: far longer than any motion of the
    // pages, and well within what a client waits for an answer.
    static constexpr int st_stillnessMs = 10000;
    QList<QVariantMap> m_waiting;
    // A command is being carried out (it may let the application run).
    bool m_executing = false;
    bool m_answering = false;
    QString m_answerId;
    QString m_result;
    QTimer m_stillness;

    int m_control = -1;
    int m_scene = -1;
    // The scene's part objects, opened as an answer first needs each.
    std::vector<int> m_parts;
    QSocketNotifier* m_notifier = nullptr;
    qint64 m_seq = 0;
    // The file the current command drew, for its answer.
    QString m_shot;
    // What the last "controls" command listed.
    QList<user::Reachable> m_controls;
    // What the current "state" command found.
    QJsonObject m_state;
    struct Hand;
    std::unique_ptr<Hand> m_hand;
};

}  // namespace wm::rillwork

#endif
