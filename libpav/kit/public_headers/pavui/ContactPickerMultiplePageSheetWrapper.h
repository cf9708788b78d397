// Shows a multiple contact picker's page in a sheet, opened at once, and closes the sheet when the
// picker reports; a sheet without parent goes once closed (however), with the page, the picker and
// the wrapper.
#ifndef PAVUI_CONTACTPICKERMULTIPLEPAGESHEETWRAPPER_H
#define PAVUI_CONTACTPICKERMULTIPLEPAGESHEETWRAPPER_H

#include <QtCore/QObject>

namespace pavui {

class ContactPickerMultiplePage;
class PageToSheetAdapter;

class ContactPickerMultiplePageSheetWrapper : private QObject {
    Q_OBJECT
public:
    // The caller keeps nothing; the returned sheet is for those who want to watch it.
    static PageToSheetAdapter* show(ContactPickerMultiplePage* picker);

private slots:
    void handleClose();

private:
    explicit ContactPickerMultiplePageSheetWrapper(ContactPickerMultiplePage* picker);

    PageToSheetAdapter* m_sheet;
};

}  // namespace pavui

#endif
