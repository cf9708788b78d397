#include "pavui/ContactPickerMultiplePageSheetWrapper.h"

#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/PageToSheetAdapter.h"
#include "platform/rillwork/Page.h"

namespace pavui {

PageToSheetAdapter* ContactPickerMultiplePageSheetWrapper::show(ContactPickerMultiplePage* picker) {
    if (!picker || !picker->page()) return nullptr;
    return (new ContactPickerMultiplePageSheetWrapper(picker))->m_sheet;
}

ContactPickerMultiplePageSheetWrapper::ContactPickerMultiplePageSheetWrapper(ContactPickerMultiplePage* picker)
    : QObject(nullptr), m_sheet(new PageToSheetAdapter(picker->page())) {
    // QObject is a private base: Qt cannot reach the slot through a member pointer, so a lambda with
    // the wrapper as context calls it.
    connect(picker, &ContactPickerMultiplePage::contactsSelected, this, [this] { handleClose(); });
    setParent(m_sheet);
    m_sheet->setPeekEnabled(true);
    m_sheet->open();
}

void ContactPickerMultiplePageSheetWrapper::handleClose() {
    m_sheet->close();
    if (!m_sheet->parent()) m_sheet->deleteLater();
}

}  // namespace pavui
