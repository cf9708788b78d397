#include "pavui/channels/ChannelBarcodeSheet.h"

#include "pav/Log.h"
#include "pavui/CopyUtil.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/registerMultimediaTypes.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/multimedia/Camera.h"

#include <QtCore/QUrl>

namespace pavui {

using namespace wm::rillwork;

ChannelBarcodeSheet::ChannelBarcodeSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                                         const QString& channelPin, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_activityContext(std::move(activityContext)),
      m_pin(channelPin),
      m_barcodeText(channelCodeText(channelPin)) {
    registerMultimediaTypes();
    m_sheet = QmlDocumentMgr::instance()->createRootObject<Sheet>(QStringLiteral("asset:///BarcodeSheet.qml"), this);
    if (!m_sheet) return;
    if (auto* copy = m_sheet->findChild<AbstractActionItem*>(QStringLiteral("copyPinAction")))
        connect(copy, &AbstractActionItem::triggered, this, &ChannelBarcodeSheet::onCopyPin);
    if (auto* image = m_sheet->findChild<multimedia::QrCodeView*>(QStringLiteral("barcodeImage")))
        image->setData(m_barcodeText);
    if (auto* label = m_sheet->findChild<Label*>(QStringLiteral("pinValueLabel"))) label->setText(m_pin);
}

ChannelBarcodeSheet::~ChannelBarcodeSheet() = default;

QString ChannelBarcodeSheet::channelCodeText(const QString& channelPin) { return QStringLiteral("pavc:") + channelPin; }

void ChannelBarcodeSheet::onCopyPin() {
    PAV_USER_EVENT("copyPinClicked");
    auto* label = m_sheet ? m_sheet->findChild<Label*>(QStringLiteral("pinValueLabel")) : nullptr;
    CopyUtil::copyToClipboard(label ? label->text() : QString());
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("PIN Copied"), QUrl(), wm::system::SystemUiPosition::Type(2), QString(),
                                           {}, wm::system::SystemUiModality::Type(1));
}

void ChannelBarcodeSheet::open() {
    if (m_sheet) m_sheet->open();
}

}  // namespace pavui
