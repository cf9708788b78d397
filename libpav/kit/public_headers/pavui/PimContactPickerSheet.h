// The platform's contact picker, limited to contacts with an e-mail address or a PIN; the chosen
// contact is reported as an invitation target: its PIN (type 0), else its first e-mail address
// (type 3), else an empty value (type 0), with its name and photo. Reused for every choice.
#ifndef PAVUI_PIMCONTACTPICKERSHEET_H
#define PAVUI_PIMCONTACTPICKERSHEET_H

#include "pav/InvitationProperties.h"

#include <QtCore/QObject>

namespace wm::rillwork::pickers {
class ContactPicker;
}

namespace pavui {

class PimContactPickerSheet : public QObject {
    Q_OBJECT
public:
    explicit PimContactPickerSheet(QObject* parent = nullptr);
    ~PimContactPickerSheet() override;

    // Configures the picker on the first call, then opens it.
    void open();
    wm::rillwork::pickers::ContactPicker* picker() const { return m_picker; }

signals:
    void contactSelected(pav::InvitationProperties::Type type, QString value, QString name, QString avatarPath);

public slots:
    void cancel();
    void onContactSelected(int id);

private:
    wm::rillwork::pickers::ContactPicker* m_picker;
    bool m_initialised = false;
};

}  // namespace pavui

#endif
