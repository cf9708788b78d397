#include "pavui/UpdatesElement.h"

#include "pav/MetaType.h"
#include "pav/qstringHash.h"
#include "pavui/Section.h"

#include <QtCore/QVariant>

namespace pavui {

bool UpdatesElement::operator==(const UpdatesElement& other) const {
    return recentUpdate == other.recentUpdate && groupUpdate == other.groupUpdate && channelPost == other.channelPost;
}

qint64 UpdatesElement::time() const {
    // The groups service counts milliseconds; the feed compares seconds.
    if (kind == groupUpdateKind()) return groupUpdate.timestamp() / 1000;
    if (kind == channelPostKind()) return channelPost.timePosted();
    return recentUpdate.timestamp();
}

QString groupUpdateKind() {
    static const QString st_kind = pav::metaTypeName<pav::GroupTimelineUpdateElement>();
    return st_kind;
}

QString channelPostKind() {
    static const QString st_kind = pav::metaTypeName<pav::ChannelPost>();
    return st_kind;
}

QString recentUpdateKind() {
    static const QString st_kind = pav::metaTypeName<pav::RecentUpdate>();
    return st_kind;
}

QString tpaUpdateKind() { return QStringLiteral("pav::TpaUpdate"); }

UpdatesElement toUpdatesElement(const pav::RecentUpdate& update) {
    UpdatesElement element;
    element.recentUpdate = update;
    element.kind = update.tpaUri().isEmpty() ? recentUpdateKind() : tpaUpdateKind();
    return element;
}

UpdatesElement toUpdatesElement(const pav::GroupTimelineUpdateElement& update) {
    UpdatesElement element;
    element.groupUpdate = update;
    element.kind = groupUpdateKind();
    return element;
}

UpdatesElement toUpdatesElement(const pav::ChannelPost& post) {
    UpdatesElement element;
    element.channelPost = post;
    element.kind = channelPostKind();
    return element;
}

UpdatesElement updatesElementOf(const QVariant& row) {
    if (row.userType() != qMetaTypeId<UpdatesElement>() && row.canConvert<Section<UpdatesElement>>())
        return row.value<Section<UpdatesElement>>().items.value(0);
    return row.value<UpdatesElement>();
}

std::size_t hash_value(const UpdatesElement& element) {
    if (element.kind == groupUpdateKind()) return pav::qstringHash(element.groupUpdate.updateId());
    if (element.kind == channelPostKind()) return pav::qstringHash(element.channelPost.id());
    return pav::qstringHash(element.recentUpdate.id());
}

}  // namespace pavui
