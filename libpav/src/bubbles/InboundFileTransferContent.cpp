#include "pavui/bubbles/InboundFileTransferContent.h"

#include "pav/FileTransferManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/FileTransferUtil.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/pickers/FilePicker.h"

namespace pavui {

const char* const InboundFileTransferContent::st_defaultSaveName = "file";

namespace {

template <class T>
void show(T* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

InboundFileTransferContent::InboundFileTransferContent(QSharedPointer<AllServices> services)
    : FileTransferContent(std::move(services), QStringLiteral("InboundFileTransferContent.qml")) {
    m_contact = pro_find<wm::rillwork::Label>("contact");
    m_timestamp = pro_find<wm::rillwork::Label>("timestamp");
    m_header = pro_find<wm::rillwork::Container>("header");
    m_progress = pro_find<wm::rillwork::ProgressIndicator>("progressIndicator");
    m_percent = pro_find<wm::rillwork::Label>("percentCompleteLabel");
    m_icon = pro_find<wm::rillwork::ImageView>("fileTransferIcon");
    m_accept = pro_find<wm::rillwork::Button>("acceptButton");
    m_decline = pro_find<wm::rillwork::Button>("declineButton");
    m_cancel = pro_find<wm::rillwork::Button>("cancelButton");
    m_descriptionContainer = pro_find<wm::rillwork::Container>("descriptionContainer");
    m_description = pro_find<wm::rillwork::Label>("descriptionLabel");
    m_title = pro_find<wm::rillwork::Label>("titleLabel");
    m_acceptDecline = pro_find<wm::rillwork::Container>("acceptDeclineContainer");
    m_background = pro_find<wm::rillwork::ImageView>("background");
    if (auto* tap = pro_makeTapHandler(m_icon))
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &InboundFileTransferContent::handleIconTapped);
    if (m_accept)
        connect(m_accept, &wm::rillwork::Button::clicked, this, &InboundFileTransferContent::handleAcceptButtonClicked);
    if (m_decline)
        connect(m_decline, &wm::rillwork::Button::clicked, this,
                &InboundFileTransferContent::handleDeclineButtonClicked);
    if (m_cancel)
        connect(m_cancel, &wm::rillwork::Button::clicked, this, &InboundFileTransferContent::handleCancelButtonClicked);
}

void InboundFileTransferContent::update(const BubbleElement& row, const pav::FileTransfer& fileTransfer) {
    pro_drawCommon(row, fileTransfer);
    if (m_background) m_background->setImage(coloredBubbleImage(row.section, row.colorIndex));
    if (m_title) m_title->textStyle()->setColor(pro_services()->uiServices()->uiStyleManager()->secondaryTextColor());
    const QString& status = fileTransfer.status();
    if (status == QLatin1String("Request")) {
        if (m_title) m_title->setText(QString());
        show(m_progress, false);
        show(m_acceptDecline, true);
    } else if (status == QLatin1String("Done")) {
        if (m_title) m_title->setText(tr("File received."));
        show(m_cancel, false);
        show(m_progress, false);
        show(m_acceptDecline, false);
    } else if (status == QLatin1String("Aborted")) {
        if (m_title) {
            m_title->setText(FileTransferUtil::abortReasonText(fileTransfer.abortReason().toUtf8().constData()));
            m_title->textStyle()->setColor(wm::rillwork::Color::Red);
        }
        show(m_cancel, false);
        show(m_acceptDecline, false);
        show(m_progress, false);
    } else if (status == QLatin1String("Progressing")) {
        if (m_title) m_title->setText(tr("Receiving file."));
        show(m_cancel, true);
        show(m_progress, true);
        show(m_acceptDecline, false);
        if (m_percent) m_percent->setText(pro_progress(fileTransfer));
    }
    pro_drawFile(fileTransfer);
}

int InboundFileTransferContent::saveType(const QString& path) {
    using wm::rillwork::pickers::FileType;
    switch (FileTransferUtil::fileType(path)) {
    case FileTransferUtil::Audio: return FileType::Music;
    case FileTransferUtil::Video: return FileType::Video;
    case FileTransferUtil::Document:
    case FileTransferUtil::Spreadsheet:
    case FileTransferUtil::Presentation:
    case FileTransferUtil::Pdf:
    case FileTransferUtil::Text:
    case FileTransferUtil::Contact: return FileType::Document;
    default: return FileType::Other;
    }
}

QString InboundFileTransferContent::saveName(const QString& suggested) {
    const QString name = suggested.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString::fromLatin1(st_defaultSaveName);
    return name;
}

void InboundFileTransferContent::handleAcceptButtonClicked() {
    PAV_USER_EVENT("acceptButtonClicked");
    using namespace wm::rillwork::pickers;
    auto* picker = new FilePicker;
    picker->setType(FileType::All);
    picker->setDefaultType(saveType(fileTransfer().path()));
    picker->setFilter(QStringList());
    picker->setDirectories(QStringList());
    picker->setDefaultSaveFileNames({saveName(fileTransfer().suggestedFilename())});
    picker->setMode(FilePickerMode::Saver);
    picker->setAllowOverwrite(true);
    connect(picker, &FilePicker::fileSelected, this, &InboundFileTransferContent::handleFolderSelected);
    connect(picker, &FilePicker::canceled, this, &InboundFileTransferContent::handleFolderSelectionCancelled);
    // A picker whose content goes first goes with it.
    connect(this, &QObject::destroyed, picker, &QObject::deleteLater);
    picker->open();
}

void InboundFileTransferContent::handleFolderSelected(const QStringList& files) {
    PAV_USER_EVENT("folderSelected");
    if (!files.isEmpty())
        pro_services()->pavServices()->transferManager()->acceptFileTransfer(row().message.fileTransferId(),
                                                                             files.first());
    if (QObject* picker = sender()) picker->deleteLater();
}

void InboundFileTransferContent::handleFolderSelectionCancelled() {
    PAV_USER_EVENT("folderSelectionCancelled");
    if (QObject* picker = sender()) picker->deleteLater();
}

void InboundFileTransferContent::handleCancelButtonClicked() { pro_cancel("cancelButtonClicked"); }

void InboundFileTransferContent::handleDeclineButtonClicked() { pro_cancel("declineButtonClicked"); }

void InboundFileTransferContent::handleIconTapped(wm::rillwork::TapEvent*) {
    if (fileTransfer().status() != QLatin1String("Done")) return;
    PAV_USER_EVENT("iconClicked");
    cardInvoker().invokeFile(fileTransfer().path());
}

}  // namespace pavui
