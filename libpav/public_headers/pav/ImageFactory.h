// Image bytes decoded and fitted into a requested box, with a test for animated GIF data.
#ifndef PAV_IMAGEFACTORY_H
#define PAV_IMAGEFACTORY_H

#include "platform/rillwork/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>
#include <QtCore/QSize>

namespace pav {

class ImageFactory {
public:
    explicit ImageFactory(const QByteArray& data);
    virtual ~ImageFactory();

    // The natural size, decoded once; -1 when the bytes do not decode.
    int width();
    int height();
    bool isAnimated() const { return m_animated; }

    // The picture fitted into the box (-1: that side not given); the bytes as they are when no
    // shrinking is needed, or when an animation may play.
    QSharedPointer<wm::rillwork::Image> createImage(bool allowAnimated, int requestedWidth, int requestedHeight);
    // Decoded at exactly this size into premultiplied pixels; an empty image when decoding fails.
    QSharedPointer<wm::rillwork::Image> createScaledImage(int width, int height);
    // The pixels of createScaledImage: four bytes a pixel, alpha last, colours premultiplied (a
    // division by 256); invalid when decoding fails.
    wm::rillwork::ImageData decodePixels(int width, int height) const;
    // "GIF87" or "GIF89" data with at least two frames that follow a graphic-control extension.
    bool isAnimatedGif() const;
    // The size that fits the natural size into the box with integer arithmetic.
    static QSize fittedSize(const QSize& natural, int requestedWidth, int requestedHeight);
    // Index of the image separator of the next frame introduced by a graphic-control extension at
    // or after from; -1 when there is none.
    int findFrame(int from) const;

private:
    void prv_loadSize();

    QByteArray m_data;
    int m_width = -1;
    int m_height = -1;
    bool m_animated = false;
};

}  // namespace pav

#endif
