#include "pav/ChannelPostImage.h"

namespace pav {

void ChannelPostImage::readJson(const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "url").read(m_url);
    iface::JsonReaderAttribute(object, "width").read(m_width);
    iface::JsonReaderAttribute(object, "height").read(m_height);
}

void ChannelPostImage::writeJson(JsonWriter& array) const {
    const QSharedPointer<JsonWriter> object = array.addChild(QString(), JsonWriter::Object);
    if (!object) return;
    object->addAttribute(QStringLiteral("url"), m_url);
    object->addAttribute(QStringLiteral("width"), m_width);
    object->addAttribute(QStringLiteral("height"), m_height);
}

}  // namespace pav
