#include "pavui/chats/PictureHandler.h"

#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/PictureCommentPageParams.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>

namespace pavui {

PictureHandler::PictureHandler(const PageContext& context, NavigationCallbacks openers,
                               const wm::system::InvokeRequest& request, QObject* parent)
    : QObject(parent),
      m_allServices(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_openers(std::move(openers)),
      m_request(request) {}

QString PictureHandler::groupPictureUri(const QString& text) {
    // A URL's host comes lower-cased.
    static const QRegularExpression st_shape(QStringLiteral(R"(^tuqpim://grouppicture/([0-9A-Za-z]+_[0-9]+)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = st_shape.match(text);
    return match.hasMatch() ? QStringLiteral("tuqpim://groupPicture/") + match.captured(1) : QString();
}

bool PictureHandler::handle() {
    const QUrl uri = m_request.uri();
    const QString action = m_request.action();
    const QString scheme = uri.scheme().toLower();
    if (action == QLatin1String("wm.action.VIEW") &&
        (scheme == QLatin1String("uib") || scheme == QLatin1String("pim"))) {
        const QString text = uri.toString();
        const QString mimeType = text.section(QLatin1Char(':'), 1, 1);
        const QString link = text.section(QLatin1Char(':'), 4);
        PAV_LOG(pav::LogFilter::Info) << "uib invoke with URI:" << text << " syncid:" << link;
        if (!mimeType.startsWith(QLatin1String("vnd.wm.pav"))) {
            PAV_LOG(pav::LogFilter::Warning) << "invalid mime type";
            return false;
        }
        return handleUri(QUrl(link));
    }
    if (action == QLatin1String("wm.action.TUQPICTURE")) {
        const QString pictureUri = groupPictureUri(uri.toString());
        if (pictureUri.isEmpty()) {
            PAV_LOG(pav::LogFilter::Warning) << "not a group picture uri";
            return false;
        }
        PAV_LOG(pav::LogFilter::Info) << "pav card start TUQ picture comment page";
        openPicture(pictureUri);
        return true;
    }
    return false;
}

bool PictureHandler::handleUri(const QUrl& uri) {
    if (uri.scheme().toLower() != QLatin1String("pav-pic")) {
        PAV_LOG(pav::LogFilter::Warning) << "uri is not pav-pic";
        return false;
    }
    const QString host = uri.host();
    if (!host.startsWith(QLatin1String("pav")) && !host.startsWith(QLatin1String("tuq"))) return false;
    const QStringList values = QUrlQuery(uri).allQueryItemValues(QStringLiteral("pictureUri"), QUrl::FullyDecoded);
    if (values.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "no group picture uri to invoke pav/tuq picture with";
        return false;
    }
    if (values.size() > 1) {
        PAV_LOG(pav::LogFilter::Warning) << "more than one group picture uri";
        return false;
    }
    const QString pictureUri = groupPictureUri(values.first());
    PAV_LOG(pav::LogFilter::Info) << "going to invoke picture with pav/tuq picture uri:" << pictureUri;
    if (!host.startsWith(QLatin1String("tuq"))) {
        PAV_LOG(pav::LogFilter::Warning) << "uri.host not valid";
        return false;
    }
    if (pictureUri.isEmpty()) {
        PAV_LOG(pav::LogFilter::Warning) << "not a group picture uri";
        return false;
    }
    openPicture(pictureUri);
    return true;
}

void PictureHandler::openPicture(const QString& pictureUri) {
    const QString groupUri = pav::GroupPicturesManager::groupUriForPicture(pictureUri);
    const auto pictures = m_allServices->groupManager()->groupPicturesManager()->pictures(groupUri);
    PictureCommentPageParams params;
    params.setPictures(PictureCommentPageParams::Pictures(pictures.data()))
        .setPictureUri(pictureUri)
        .setGroupUri(groupUri);
    params.setToastOnRemoval(true);
    params.setCanScrollItems(false);
    if (!m_openers.pictureCommentsPage) return;
    m_navigationContext->push(
        m_openers.pictureCommentsPage(PageContext{m_navigationContext, m_activityContext, m_allServices}, params),
        true);
}

}  // namespace pavui
