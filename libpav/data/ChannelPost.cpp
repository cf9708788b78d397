#include "pav/ChannelPost.h"

#include "pav/detail/RecordFields.h"

#include <algorithm>

namespace pav {

namespace {

using D = ChannelPost::Fields;
using F = detail::Field<D>;

void sortByWidth(QList<ChannelPostImage>& images) {
    std::stable_sort(images.begin(), images.end(),
                     [](const ChannelPostImage& a, const ChannelPostImage& b) { return a.width() < b.width(); });
}

// An array replaces the images; anything else keeps them.
void readImages(D& data, const iface::JsonReaderAttribute& member) {
    if (!member.isArray()) return;
    const iface::JsonReaderNode array = member.toNode();
    QList<ChannelPostImage> images;
    for (int i = 0, n = array.length(); i < n; ++i) {
        ChannelPostImage image;
        image.readJson(iface::JsonReaderAttribute(array, i));
        images.append(image);
    }
    sortByWidth(images);
    data.images = images;
}
void writeImages(const D& data, JsonWriter& object) {
    const QSharedPointer<JsonWriter> array = object.addChild(QStringLiteral("images"), JsonWriter::Array);
    if (!array) return;
    for (const ChannelPostImage& image : data.images) image.writeJson(*array);
}
bool sameImages(const D& a, const D& b) { return a.images == b.images; }

const F st_fields[] = {
    F::textField("id", &D::id),
    F::textField("content", &D::content),
    F::textField("title", &D::title),
    F::customField("images", readImages, writeImages, sameImages),
    F::numberField("likeCount", &D::likeCount, F::Count),
    F::numberField("readCount", &D::readCount, F::Count),
    F::numberField("commentCount", &D::commentCount, F::Count),
    F::flagField("isRead", &D::isRead),
    F::decimalField("timePosted", &D::timePosted, F::Milliseconds),
    F::decimalField("timeUpdated", &D::timeUpdated, F::Milliseconds),
    F::textField("channelUri", &D::channelUri),
    F::flagField("hyped", &D::hyped),
};

}  // namespace

void ChannelPost::setImages(const QList<ChannelPostImage>& images) {
    m_d->images = images;
    sortByWidth(m_d->images);
}

QString ChannelPost::imageUrlForSize(int size) const {
    const QList<ChannelPostImage>& images = m_d->images;
    if (images.isEmpty()) return QString();
    const auto first = std::lower_bound(images.begin(), images.end(), size,
                                        [](const ChannelPostImage& image, int s) { return image.width() < s; });
    return first == images.begin() ? images.first().url() : (first - 1)->url();
}

QString ChannelPost::largestImageUrl() const { return m_d->images.isEmpty() ? QString() : m_d->images.last().url(); }

bool ChannelPost::operator==(const ChannelPost& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(ChannelPost& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const ChannelPost& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
