#include "pavui/groups/GroupAlbumPicturesPane.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupPictureCommented.h"
#include "pavui/groups/GroupPictureListItem.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "pavui/groups/GroupPictureToDataProviderMap.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <stdexcept>

namespace pavui {

namespace {

const int st_pictureFiles = 1;
const int st_pickOne = 0;

}  // namespace

GroupAlbumPicturesPane::GroupAlbumPicturesPane(const PageContext& context, const QString& groupUri,
                                               QSharedPointer<GroupAlbumPicturesPaneCallbacks> callbacks)
    : GroupActivity(context.services->groupManager(), groupUri, context.navigation, context.activity, false, true),
      m_allServices(context.services),
      m_callbacks(std::move(callbacks)) {
    if (!m_callbacks || !m_callbacks->createGroupBanner || !m_callbacks->openPictureComments)
        throw std::bad_function_call();
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupPictureAlbums.qml"));
    const auto pictures = m_allServices->groupManager()->groupPicturesManager()->pictures(groupUri);
    m_pictures = Pictures(pictures.data());
    m_sortedPictures = GroupPictureToDataProviderMap::sortedByTime(m_pictures);
    if (!m_page) return;

    if (auto* pane = this->navigationContext() ? this->navigationContext()->navigationPane() : nullptr)
        connect(pane, &wm::rillwork::NavigationPane::pushTransitionEnded, this,
                &GroupAlbumPicturesPane::pushTransitionEnded);
    if (auto* main = prv_child<wm::rillwork::Container>("mainContainer")) {
        if (wm::rillwork::Control* banner = m_callbacks->createGroupBanner(this->navigationContext(), groupUri))
            main->add(banner);
        m_page->setContent(m_page->content());
    }
    if (auto* add = prv_child<wm::rillwork::AbstractActionItem>("addAction"))
        connect(add, &wm::rillwork::AbstractActionItem::triggered, this, &GroupAlbumPicturesPane::uploadPicture);
    m_list = prv_child<wm::rillwork::ListView>("picturesList");
    m_page->setProperty("listVisible", false);
    if (m_list) {
        m_list->setListItemProvider(new ComputedListItemManager<GroupPictureListItem, GroupAlbumPicturesPaneCallbacks>(
            m_allServices, this->navigationContext(), this->activityContext(), nullptr));
        connect(m_list.data(), &wm::rillwork::ListView::triggered, this,
                &GroupAlbumPicturesPane::handlePictureTriggered);
        m_list->setDataModel(GroupPictureToDataProviderMap::createSections(m_sortedPictures));
    }
    new iface::ObservableMonitor(
        [this] {
            if (auto* start = prv_child<wm::rillwork::Container>("tapToStartContainer"))
                start->setVisible(m_sortedPictures.size() == 0);
        },
        this, QString());
}

GroupAlbumPicturesPane::~GroupAlbumPicturesPane() {
    m_allServices->groupManager()->clearPicturesSplat(groupUri());
    m_shareSheet.clear();
    // The rows go before the lists they read.
    if (m_list) m_list->resetDataModel();
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* GroupAlbumPicturesPane::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString GroupAlbumPicturesPane::title() const { return tr("Pictures"); }

void GroupAlbumPicturesPane::handleGroupDeleted() {
    if (m_filePicker) m_filePicker->close();
}

void GroupAlbumPicturesPane::uploadPicture() {
    PAV_USER_EVENT("uploadPicture");
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        m_filePicker->setType(st_pictureFiles);
        m_filePicker->setMode(st_pickOne);
        connect(m_filePicker.data(), &wm::rillwork::pickers::FilePicker::fileSelected, this,
                &GroupAlbumPicturesPane::showAddPictureScreen);
    }
    m_filePicker->open();
}

void GroupAlbumPicturesPane::showAddPictureScreen(QStringList picturePath) {
    PAV_USER_EVENT("showAddPictureScreen");
    if (picturePath.isEmpty()) return;
    // Released after the closing signal has returned.
    m_shareSheet.reset(
        new GroupPictureShareInfoSheet(m_allServices, activityContext(), picturePath.first(), groupUri(), this),
        &QObject::deleteLater);
    m_shareSheet->connectClosed({this, &GroupAlbumPicturesPane::handlePictureInfoClosed});
}

void GroupAlbumPicturesPane::handlePictureInfoClosed() {
    PAV_USER_EVENT("handlePictureInfoClosed");
    m_shareSheet.clear();
}

void GroupAlbumPicturesPane::handlePictureTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("handlePictureTriggered");
    if (!m_list) return;
    m_list->clearSelection();
    wm::rillwork::DataModel* model = m_list->dataModel();
    const QString type = model ? model->itemType(indexPath) : QString();
    pav::GroupPicture picture;
    if (type == QLatin1String("pav::GroupPicture"))
        picture = iface::MapUtil::variantTo<pav::GroupPicture>(model->data(indexPath));
    else if (type == QLatin1String("pav::GroupPictureCommented"))
        picture = iface::MapUtil::variantTo<pav::GroupPictureCommented>(model->data(indexPath)).picture;
    else
        return;
    const auto pictures = m_allServices->groupManager()->groupPicturesManager();
    pictures->clearPictureSplat(picture.uri());
    pictures->clearPictureCommentsSplat(picture.uri());
    PictureCommentPageParams params;
    params.setPictures(m_sortedPictures).setPictureUri(picture.uri()).setGroupUri(groupUri());
    m_callbacks->openPictureComments(navigationContext(), params);
}

void GroupAlbumPicturesPane::pushTransitionEnded(wm::rillwork::Page* page) {
    if (!m_page || page != m_page) return;
    if (auto* pane = navigationContext() ? navigationContext()->navigationPane() : nullptr)
        disconnect(pane, &wm::rillwork::NavigationPane::pushTransitionEnded, this,
                   &GroupAlbumPicturesPane::pushTransitionEnded);
    m_page->setProperty("listVisible", true);
}

}  // namespace pavui
