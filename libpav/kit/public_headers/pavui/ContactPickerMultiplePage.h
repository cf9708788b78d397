// A page with a searchable multi-select list of contacts, sorted by name ignoring case. The chosen
// user URIs are kept across searches (hidden contacts stay chosen) and reported by "doneAction";
// "cancelAction" reports an empty list. The picker is a child of its page.
#ifndef PAVUI_CONTACTPICKERMULTIPLEPAGE_H
#define PAVUI_CONTACTPICKERMULTIPLEPAGE_H

#include "pavui/LocaleManager.h"
#include "pavui/contactPickerList.h"
#include "platform/rillwork/DataModel.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <type_traits>

namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ContactPickerMultiplePage : public QObject {
    Q_OBJECT
public:
    ContactPickerMultiplePage(QSharedPointer<AllServices> services, bool showSelectAllAction,
                              QObject* parent = nullptr);
    ~ContactPickerMultiplePage() override;

    // Once, after construction: the contacts offered and the user URIs left out (exact).
    void setup(const ContactList& contacts, const QStringList& excluded);
    void setCategoryName(const QString& name);
    // False shows "Skip" on the cancel action.
    void showSkipAsCancel(bool show);
    wm::rillwork::Page* page() const { return m_page; }
    wm::rillwork::ListView* listView() const;
    void selectAll();
    int selectionCount() const;
    // contactsSelected(QStringList) to the receiver's slot.
    template <class Receiver, class Slot, std::enable_if_t<std::is_member_function_pointer<Slot>::value, int> = 0>
    void connectContactsSelected(const Receiver* receiver, Slot slot) {
        connect(this, &ContactPickerMultiplePage::contactsSelected, receiver, slot);
    }
    QStringList selectedUris() const { return m_selected.values(); }

signals:
    void contactsSelected(QStringList uris);

public slots:
    void onCancelClicked();
    void onDoneClicked();
    void handleSearchKeywordChanged(QString text);
    void onListItemSelection(QVariantList indexPath, bool selected);
    void handleItemsChanged(wm::rillwork::DataModelChangeType::Type type,
                            QSharedPointer<wm::rillwork::DataModel::IndexMapper> mapper =
                                QSharedPointer<wm::rillwork::DataModel::IndexMapper>());
    void onContactUpdated(QVariantList indexPath);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool prv_focusWhenLoaded();
    pav::Contact prv_contactAt(const QVariantList& indexPath) const;
    void prv_updateState();
    // Says so when the search matches no one offered (a tracked read of the list).
    void prv_updateEmptyText();
    QObject* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    wm::rillwork::Page* m_page;
    ContactSearchKey m_searchKey;
    ContactSearchAlgorithm m_searchAlgorithm;
    QSet<QString> m_selected;
    ContactList m_contacts;
    QString m_searchText;
    LocaleManager::Handle m_localeManager;
    int m_focusTimer = 0;
    bool m_applying = false;
};

}  // namespace pavui

#endif
