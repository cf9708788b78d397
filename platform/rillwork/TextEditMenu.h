// What a long press on a text field shows, as a phone's text fields do [ours]: a small menu over
// the field with Paste while the clipboard holds a text (wm::system::Clipboard, "text/plain"); its
// Paste puts that text in at the field's cursor as typing does. One menu at a time: it closes when
// it pastes, when another opens and when its field loses the focus or goes. The view that draws it
// records its Paste where it lies, and a tap there triggers it.
#ifndef WM_RILLWORK_TEXTEDITMENU_H
#define WM_RILLWORK_TEXTEDITMENU_H

#include <QList>
#include <QObject>
#include <QPointer>

namespace wm::rillwork {

class AbstractTextControl;
class ActionItem;

class TextEditMenu : public QObject {
    Q_OBJECT
public:
    static TextEditMenu* instance();

    // The long press: opens the menu over the field when it has an action to offer; false when
    // not (nothing to paste).
    bool open(AbstractTextControl* field);
    void close();
    // The field it is open over; null while it is closed.
    AbstractTextControl* field() const;
    // What it offers now, in order.
    QList<ActionItem*> actions() const;
    ActionItem* pasteAction() const { return m_paste; }

private:
    TextEditMenu();
    void prv_paste();

    QPointer<AbstractTextControl> m_field;
    ActionItem* m_paste;
};

}  // namespace wm::rillwork

#endif
