// A sheet with one user's contact barcode (built once, with a fresh hash), the PIN written out and
// an action that copies it. Each opening and closing is told to the core and the groups service.
// The creator opens and closes the sheet. UI thread only.
#ifndef PAVUI_BARCODESHEET_H
#define PAVUI_BARCODESHEET_H

#include "pavui/ActivityContext.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;

class BarcodeSheet : public QObject {
    Q_OBJECT
public:
    BarcodeSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext, const QString& userUri,
                 QObject* parent = nullptr);
    ~BarcodeSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }

public slots:
    void open();

private slots:
    void onCopyPin();
    void onOpened();
    void onClosed();

private:
    void prv_updateBarcode();
    // Whose barcode the sheet shows, for its title: the user's own or a contact's (by name).
    void prv_updateOwner();
    QString prv_pin() const;

    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QString m_userUri;
    QString m_hash;
    QString m_qrData;
    QPointer<wm::rillwork::Sheet> m_sheet;
};

}  // namespace pavui

#endif
