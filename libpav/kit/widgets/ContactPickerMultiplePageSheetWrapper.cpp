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
    // However it closes (the picker's report, or the user pulling it away), a sheet without parent goes.
    PageToSheetAdapter* sheet = m_sheet;
    connect(m_sheet, &PageToSheetAdapter::closed, m_sheet, [sheet] {
        if (!sheet->parent()) sheet->deleteLater();
    });
    setParent(m_sheet);
    m_sheet->setPeekEnabled(true);
    m_sheet->open();
}

void ContactPickerMultiplePageSheetWrapper::handleClose() { m_sheet->close(); }

}  // namespace pavui
