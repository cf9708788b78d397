#include "pavui/bubbles/OutboundFileTransferContent.h"

#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"

namespace pavui {

OutboundFileTransferContent::OutboundFileTransferContent(QSharedPointer<AllServices> services)
    : FileTransferContent(std::move(services), QStringLiteral("OutboundFileTransferContent.qml")) {
    m_background = pro_find<wm::rillwork::ImageView>("background");
    m_icon = pro_find<wm::rillwork::ImageView>("fileTransferIcon");
    if (auto* tap = pro_makeTapHandler(m_icon))
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &OutboundFileTransferContent::handleIconTapped);
}

void OutboundFileTransferContent::update(const BubbleElement& row, const pav::FileTransfer& fileTransfer) {
    pro_drawCommon(row, fileTransfer);
    if (m_background) m_background->setImage(bubbleImage(row.section, false));
    if (m_cancel)
        disconnect(m_cancel, &wm::rillwork::Button::clicked, this,
                   &OutboundFileTransferContent::handleCancelButtonClicked);
    m_cancel = pro_find<wm::rillwork::Button>("cancelButton");
    if (m_cancel)
        connect(m_cancel, &wm::rillwork::Button::clicked, this,
                &OutboundFileTransferContent::handleCancelButtonClicked);
    auto* status = pro_find<wm::rillwork::Label>("statusLabel");
    auto* progress = pro_find<wm::rillwork::ProgressIndicator>("progressIndicator");
    auto* percent = pro_find<wm::rillwork::Label>("percentCompleteLabel");
    if (status) status->textStyle()->setColor(pro_services()->uiServices()->uiStyleManager()->secondaryTextColor());
    auto setCancel = [this](bool visible, bool enabled) {
        if (!m_cancel) return;
        m_cancel->setVisible(visible);
        m_cancel->setEnabled(enabled);
    };
    auto setStatus = [status](const QString& text) {
        if (status) status->setText(text);
    };
    auto showProgress = [progress](bool visible) {
        if (progress) progress->setVisible(visible);
    };
    const QString& state = fileTransfer.status();
    if (state == QLatin1String("Request")) {
        setCancel(true, true);
        setStatus(tr("Waiting for recipient to accept"));
        showProgress(false);
    } else if (state == QLatin1String("Done")) {
        setCancel(false, false);
        setStatus(tr("File sent"));
        showProgress(false);
    } else if (state == QLatin1String("Aborted")) {
        setCancel(false, false);
        setStatus(FileTransferUtil::abortReasonText(fileTransfer.abortReason().toUtf8().constData()));
        if (status) status->textStyle()->setColor(wm::rillwork::Color::Red);
        showProgress(false);
        // Refused before it was read (outside the folders the core sends from): no size to tell.
        if (percent && fileTransfer.totalSize() <= 0) percent->setText(QString());
    } else if (state == QLatin1String("Progressing")) {
        if (m_cancel) m_cancel->setEnabled(true);
        showProgress(true);
        if (percent) percent->setText(pro_progress(fileTransfer));
        setStatus(QString());
    }
    pro_drawFile(fileTransfer);
}

void OutboundFileTransferContent::handleCancelButtonClicked() { pro_cancel("cancellButtonClicked"); }

void OutboundFileTransferContent::handleIconTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("iconClicked");
    cardInvoker().invokeFile(fileTransfer().path());
}

}  // namespace pavui
