// A finger's search of a list for a row showing a text, as a user looks for it: it reads the rows
// the list draws once the application has shown what it was bound to (a row given new data may
// show it a loop turn later, its old texts until then), waits while a drawn row shows nothing yet
// (neither a text nor a picture: the application still loads it, as a chat loads its older texts
// when they are scrolled to) and, at an end it swiped to, while the application still takes in
// what its services answer and rows still come there (a timeline fetching its older page), then
// swipes a screen on. It goes first away from the end the list shows (a chat at its newest is read
// upwards), else the way the finger last swiped the list (else down), then from where it began the
// other way, unless the list showed that end when the search began.
#ifndef WM_RILLWORK_ROWSEARCH_H
#define WM_RILLWORK_ROWSEARCH_H

#include <QPointer>
#include <QString>
#include <QVariantList>

namespace wm::rillwork {
class ListView;
struct ListScrollTarget;
}  // namespace wm::rillwork

namespace wm::rillwork::user {

class Finger;

class RowSearch {
public:
    // How long a drawn row may show nothing before the finger reads on, in milliseconds, the wait
    // starting again whenever the list changes.
    static constexpr int blankPatienceMs = 30000;
    // At an end, how long the application may take in nothing from its services (no answer, no
    // rows) before the finger takes it that nothing more comes: each answer starts it again.
    static constexpr int endQuietMs = 1500;

    // lastDown: the way the finger last swiped the list, when it did.
    RowSearch(Finger& finger, ListView* list, bool const* lastDown);

    // The path of the row showing the text, swiped into view; empty when no row shows it (the list
    // is then where it was).
    QVariantList find(QString const& text);

private:
    // Lets the application show what it queued for the rows drawn, looking again while that
    // changes the scene; false when the list or the application went away.
    bool prv_settle();
    // The drawn row showing the text; empty when none does.
    QVariantList prv_drawnRow(QString const& text);
    // Waits while a drawn row shows nothing; false when the list or the application went away.
    bool prv_awaitRows();
    // At an end: waits while the application takes in its services' answers and rows come there;
    // whether any came.
    bool prv_awaitMore();
    // Runs the loop until the list's model changes or the time passes; false when the list went
    // away or the application ends.
    bool prv_wait(int ms);
    // Back where the search began.
    void prv_goBack(ListScrollTarget const& start);

    Finger& m_finger;
    QPointer<ListView> m_list;
    // The way it goes first, and the ends the list showed when the search began.
    bool m_down = true;
    bool m_showedBeginning = false;
    bool m_showedEnd = false;
};

}  // namespace wm::rillwork::user

#endif
