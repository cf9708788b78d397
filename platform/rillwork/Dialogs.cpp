#include "platform/rillwork/Dialogs.h"

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Page.h"

namespace wm::rillwork {

namespace {

QList<AbstractDialog*>& prv_open() {
    static QList<AbstractDialog*> st_open;
    return st_open;
}

template <class T>
void prv_replaceOwned(QObject* owner, QPointer<T>& slot, T* object) {
    if (object == slot) return;
    if (slot && slot->parent() == owner) delete slot.data();
    if (object) object->setParent(owner);
    slot = object;
}

}  // namespace

AbstractDialog::~AbstractDialog() { prv_open().removeAll(this); }

QList<AbstractDialog*> AbstractDialog::openSheets() { return prv_open(); }

void AbstractDialog::open() {
    if (m_opened) return;
    m_opened = true;
    prv_open().append(this);
    // What it covers gives up the focus.
    Control::screenChanged();
    emit opened();
}

void AbstractDialog::close() {
    if (!m_opened) return;
    m_opened = false;
    prv_open().removeAll(this);
    // The sheet's page leaves the screen with it.
    if (auto* sheet = qobject_cast<Sheet*>(this)) Control::loseFocusWithin(sheet->content());
    Control::screenChanged();
    emit closed();
}

Page* Sheet::content() const { return m_content; }
void Sheet::setContent(Page* content) {
    prv_replaceOwned(this, m_content, content);
    Control::screenChanged();
}
Control* Dialog::content() const { return m_content; }
void Dialog::setContent(Control* content) {
    prv_replaceOwned(this, m_content, content);
    Control::screenChanged();
}

}  // namespace wm::rillwork
