#include "pavui/bubbles/FileTransferContent.h"

#include "pav/FileTransferManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/senderAvatar.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace pavui {

FileTransferContent::FileTransferContent(QSharedPointer<AllServices> services, const QString& documentName)
    : m_services(std::move(services)) {
    m_root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(QStringLiteral("asset:///") +
                                                                                   documentName);
    if (m_root) setRoot(m_root);
}

void FileTransferContent::pro_drawCommon(const BubbleElement& row, const pav::FileTransfer& record) {
    m_row = row;
    m_fileTransfer = record;
    if (auto* contact = pro_find<wm::rillwork::Label>("contact")) contact->setText(row.senderName);
    if (auto* timestamp = pro_find<wm::rillwork::Label>("timestamp"))
        timestamp->setText(
            m_services->uiServices()->timestampManager()->formatRelativeTime(row.message.timestamp(), 1));
    if (auto* header = pro_find<wm::rillwork::Container>("header"))
        header->setVisible(row.flags & BubbleElement::st_headerFlag);
    drawSenderAvatar(m_avatar, pro_find<wm::rillwork::Container>("avatarContainer"), row,
                     *m_services->uiServices()->uiLayoutManager());
    if (auto* progress = pro_find<wm::rillwork::ProgressIndicator>("progressIndicator")) {
        progress->setFromValue(0);
        progress->setToValue(static_cast<float>(record.totalSize()));
        progress->setValue(static_cast<float>(record.currentSize()));
    }
    if (auto* percent = pro_find<wm::rillwork::Label>("percentCompleteLabel"))
        percent->setText(FileTransferUtil::formatFileSize(record.totalSize()));
    const bool described = !record.description().isEmpty();
    if (auto* container = pro_find<wm::rillwork::Container>("descriptionContainer")) container->setVisible(described);
    if (auto* description = pro_find<wm::rillwork::Label>("descriptionLabel"); description && described)
        description->setText(record.description());
}

void FileTransferContent::pro_drawFile(const pav::FileTransfer& record) {
    if (auto* name = pro_find<wm::rillwork::Label>("fileNameLabel"))
        name->setText(QUrl::fromPercentEncoding(QFileInfo(record.path()).fileName().toLocal8Bit()));
    const QString icon = FileTransferUtil::fileIcon(record.path());
    if (icon.isEmpty()) return;
    if (auto* view = pro_find<wm::rillwork::ImageView>("fileTransferIcon")) view->setImageSource(QUrl(icon));
}

wm::rillwork::TapHandler* FileTransferContent::pro_makeTapHandler(wm::rillwork::ImageView* icon) {
    if (!icon) return nullptr;
    auto* tap = new wm::rillwork::TapHandler(icon);
    icon->addGestureHandler(tap);
    return tap;
}

void FileTransferContent::pro_cancel(const char* userEvent) {
    PAV_USER_EVENT(userEvent);
    m_services->pavServices()->transferManager()->cancelFileTransfer(m_row.message.fileTransferId());
}

QString FileTransferContent::pro_progress(const pav::FileTransfer& record) {
    return FileTransferUtil::formatFileSize(record.currentSize()) + QLatin1Char('/') +
           FileTransferUtil::formatFileSize(record.totalSize());
}

}  // namespace pavui
