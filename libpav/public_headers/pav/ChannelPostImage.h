// One picture of a channel post: where it is and its size.
#ifndef PAV_CHANNELPOSTIMAGE_H
#define PAV_CHANNELPOSTIMAGE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class ChannelPostImage {
public:
    ChannelPostImage() = default;
    ChannelPostImage(const QString& url, int width, int height) : m_url(url), m_width(width), m_height(height) {}

    const QString& url() const { return m_url; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setUrl(const QString& url) { m_url = url; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }

    bool operator==(const ChannelPostImage& other) const {
        return m_url == other.m_url && m_width == other.m_width && m_height == other.m_height;
    }
    bool operator!=(const ChannelPostImage& other) const { return !(*this == other); }

    // "url" as text, "width" and "height" as numbers, each when present.
    void readJson(const iface::JsonReaderAttribute& element);
    // One unnamed object into the array.
    void writeJson(JsonWriter& array) const;

private:
    QString m_url;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace pav

#endif
