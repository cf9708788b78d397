// A page with a searchable list of contacts, sorted by name ignoring case, from which one is tapped:
// contactSelected carries its user URI. The search field gets the focus 250 ms after creation. The
// picker is a child of its page; whoever shows the page closes it.
#ifndef PAVUI_CONTACTPICKERSINGLESHEET_H
#define PAVUI_CONTACTPICKERSINGLESHEET_H

#include "pavui/contactPickerList.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ContactPickerSingleSheet : public QObject {
    Q_OBJECT
public:
    // Over the contact manager's contacts.
    explicit ContactPickerSingleSheet(QSharedPointer<AllServices> services);
    // Over the given contacts.
    ContactPickerSingleSheet(QSharedPointer<AllServices> services, const ContactList& contacts);
    ~ContactPickerSingleSheet() override;

    // Opens a picker over the contacts in a sheet that closes, and goes, when a contact is chosen or
    // the picker is cancelled; the receiver's slot gets the chosen user URI. False when the picker
    // has no page.
    static bool openSheet(QSharedPointer<AllServices> services, QObject* receiver, const char* slot);

    virtual wm::rillwork::Page* page() const { return m_page; }

signals:
    void contactSelected(QString userUri);
    void onCanceled();

public slots:
    void listItemSelected(QVariantList indexPath);
    void handleSearchKeywordChanged(QString text);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    ContactSearchKey m_searchKey;
    wm::rillwork::Page* m_page;
    wm::rillwork::ListView* m_listView = nullptr;
    ContactList m_contacts;
    int m_focusTimer = 0;
};

}  // namespace pavui

#endif
