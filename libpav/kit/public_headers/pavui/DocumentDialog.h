// The base of the self-managing dialogs: a platform dialog made from a QML document under
// "asset:///", owned by the object. When the document does not load there is no dialog and every
// operation does nothing.
#ifndef PAVUI_DOCUMENTDIALOG_H
#define PAVUI_DOCUMENTDIALOG_H

#include "platform/rillwork/Buttons.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Dialog;
}

namespace pavui {

class DocumentDialog : public QObject {
    Q_OBJECT
public:
    // Null when the document did not load.
    wm::rillwork::Dialog* dialog() const;

protected:
    DocumentDialog(const QString& document, QObject* parent);
    // Closes the dialog when it is still open.
    ~DocumentDialog() override;

    void pro_setProperty(const char* name, const QString& value);
    // The text of the dialog's label of that name, shown as plain text.
    void pro_setLabel(const char* name, const QString& text);
    // The clicked() of the dialog's button of that name reaches the receiver's slot.
    template <class Receiver, class Slot>
    void pro_connectClicked(const char* child, Receiver* receiver, Slot slot) {
        if (wm::rillwork::Button* button = prv_button(child))
            connect(button, &wm::rillwork::Button::clicked, receiver, slot);
    }
    void pro_deleteOnClose();
    void pro_open();
    void pro_close();

private:
    // The dialog's button of that name, null when there is none.
    wm::rillwork::Button* prv_button(const char* child) const;

    QPointer<wm::rillwork::Dialog> m_dialog;
};

}  // namespace pavui

#endif
