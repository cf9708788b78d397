// A sheet with a channel's code ("pavc:" + PIN) as a QR code, the PIN written out and an action that
// copies it. The owner opens the sheet. UI thread only.
#ifndef PAVUI_CHANNELBARCODESHEET_H
#define PAVUI_CHANNELBARCODESHEET_H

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

class ChannelBarcodeSheet : public QObject {
    Q_OBJECT
public:
    ChannelBarcodeSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                        const QString& channelPin, QObject* parent = nullptr);
    ~ChannelBarcodeSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    QString barcodeText() const { return m_barcodeText; }

    // The text a channel's code holds.
    static QString channelCodeText(const QString& channelPin);

public slots:
    void onCopyPin();
    void open();

private:
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QString m_pin;
    QString m_barcodeText;
    QPointer<wm::rillwork::Sheet> m_sheet;
};

}  // namespace pavui

#endif
