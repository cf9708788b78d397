#include "pavui/ComposeChannelUpdate.h"

#include "pavui/EmoticonHandler.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/VkbManager.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

namespace {
// Page resize behaviours: the page keeps its size, or makes room for the keyboard.
const int st_keepSize = 0;
const int st_resize = 1;
}  // namespace

ComposeChannelUpdate::ComposeChannelUpdate(QSharedPointer<VkbManager> vkbManager, QObject* parent) : QObject(parent) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///ComposeChannelUpdate.qml"), this);
    if (!m_sheet) return;
    m_page = m_sheet->findChild<wm::rillwork::Page*>(QStringLiteral("pav.channels.composeUpdate.page"));
    m_emoticonInputArea = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("emoticonInputArea"));
    m_emoticonHandler = new EmoticonHandler(m_emoticonInputArea, m_page, std::move(vkbManager), this, false, 141, 105);
    if (auto* title = m_sheet->findChild<wm::rillwork::Control*>(QStringLiteral("postTitle")))
        connect(title, SIGNAL(focusedChanged(bool)), this, SLOT(onFocusChangedTitle(bool)));
    if (auto* post = m_sheet->findChild<wm::rillwork::Control*>(QStringLiteral("postContent")))
        connect(post, SIGNAL(focusedChanged(bool)), this, SLOT(onFocusChangedPost(bool)));
    if (auto* attach = m_sheet->findChild<wm::rillwork::Button*>(QStringLiteral("attachPicture")))
        connect(attach, SIGNAL(clicked()), this, SLOT(attachPicture()));
}

ComposeChannelUpdate::~ComposeChannelUpdate() = default;

void ComposeChannelUpdate::handleFileSelected(const QStringList& files) {
    if (!files.isEmpty()) m_picturePath = files.first();
}

void ComposeChannelUpdate::handlePictureCropperCanceled() {
    if (!m_picturePath.isNull()) m_picturePath = QString();
    if (m_sheet) m_sheet->setProperty("showIndicator", QVariant(false));
}

void ComposeChannelUpdate::attachPicture() {
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        m_filePicker->setType(wm::rillwork::pickers::FileType::Picture);
        m_filePicker->setTitle(tr("Select Picture"));
        m_filePicker->setMode(wm::rillwork::pickers::FilePickerMode::Picker);
        connect(m_filePicker.data(), SIGNAL(fileSelected(const QStringList&)), this,
                SLOT(handleFileSelected(const QStringList&)));
        connect(m_filePicker.data(), SIGNAL(canceled()), this, SLOT(handlePictureCropperCanceled()));
    }
    m_filePicker->open();
}

void ComposeChannelUpdate::onFocusChangedTitle(bool focus) {
    m_focusedField = PostTitle;
    updateEmoticonState(focus);
}

void ComposeChannelUpdate::onFocusChangedPost(bool focus) {
    m_focusedField = PostContent;
    updateEmoticonState(focus);
}

void ComposeChannelUpdate::updateEmoticonState(bool focused) {
    if (!m_emoticonHandler || !m_emoticonInputArea) return;
    const bool shown = m_emoticonHandler->showEmoticonButton();
    if (!shown && focused) m_emoticonHandler->setShowEmoticonButton(true);
    auto* emoticons = m_emoticonInputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons"));
    auto* container = m_emoticonInputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticonContainer"));
    if (!focused) {
        if (shown) m_emoticonHandler->setVisible(false);
        return;
    }
    m_emoticonInputArea->setVisible(true);
    if (!m_emoticonHandler->isVisible()) {
        if (m_page) m_page->setResizeBehavior(st_resize);
        return;
    }
    if (m_page) m_page->setResizeBehavior(st_keepSize);
    if (wm::device::HardwareInfo().isPhysicalKeyboardDevice() && container) container->setVisible(false);
    if (emoticons) emoticons->setVisible(false);
}

}  // namespace pavui
