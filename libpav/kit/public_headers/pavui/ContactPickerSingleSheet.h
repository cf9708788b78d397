// A page with a searchable list of contacts, sorted by name ignoring case, from which one is tapped:
// contactSelected carries its user URI; a list that shows no one says why. The search field gets the
// focus 250 ms after creation. The picker is a child of its page; whoever shows the page closes it.
#ifndef PAVUI_CONTACTPICKERSINGLESHEET_H
#define PAVUI_CONTACTPICKERSINGLESHEET_H

#include "pavui/contactPickerList.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <type_traits>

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
    template <class Receiver, class Slot, std::enable_if_t<std::is_member_function_pointer<Slot>::value, int> = 0>
    static bool openSheet(QSharedPointer<AllServices> services, const Receiver* receiver, Slot slot) {
        ContactPickerSingleSheet* picker = prv_create(std::move(services));
        if (!picker) return false;
        connect(picker, &ContactPickerSingleSheet::contactSelected, receiver, slot);
        prv_openSheet(picker);
        return true;
    }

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
    // A picker over the contact manager's contacts; null when it has no page.
    static ContactPickerSingleSheet* prv_create(QSharedPointer<AllServices> services);
    static void prv_openSheet(ContactPickerSingleSheet* picker);
    // The page's "emptyListText": why the list shows no one, else empty.
    void prv_updateEmptyText(const QSharedPointer<AllServices>& services, const ContactList& offered);

    ContactSearchKey m_searchKey;
    wm::rillwork::Page* m_page;
    wm::rillwork::ListView* m_listView = nullptr;
    ContactList m_contacts;
    int m_focusTimer = 0;
};

}  // namespace pavui

#endif
