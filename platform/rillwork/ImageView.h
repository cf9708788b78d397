// ImageView (stored image or source: the one set last shows), ImageTracker (loads a source, reports
// on the next turn)
// and ImageAnimator [name ours] (play state of an animated image).
#ifndef WM_RILLWORK_IMAGEVIEW_H
#define WM_RILLWORK_IMAGEVIEW_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"

#include <QUrl>
#include <QVariant>

namespace wm::rillwork {

struct ScalingMethod {
    enum Type { None = 0, Fill = 1, AspectFit = 2, AspectFill = 3 };
};

class ImageView : public Control {
    Q_OBJECT
    Q_PROPERTY(QVariant image READ imageVariant WRITE setImageVariant)
    Q_PROPERTY(QUrl imageSource READ imageSource WRITE setImageSource)
    Q_PROPERTY(int scalingMethod READ scalingMethod WRITE setScalingMethod)
public:
    explicit ImageView(QObject* parent = nullptr) : Control(parent) {}

    Image image() const { return m_image; }
    void setImage(Image const& image);
    QUrl imageSource() const { return m_imageSource; }
    void setImageSource(QUrl const& source);
    RW_STORED(int, scalingMethod, setScalingMethod, ScalingMethod::None)

public:
    // What is left set shows.
    void resetImage();
    void resetImageSource();
    // Whether the image, rather than the source, was set last [ours]: that one shows.
    bool showsImage() const { return m_showsImage; }

private:
    QVariant imageVariant() const { return QVariant::fromValue(m_image); }
    void setImageVariant(QVariant const& value) { setImage(value.value<Image>()); }

    Image m_image;
    QUrl m_imageSource;
    bool m_showsImage = false;
};

struct ResourceState {
    enum Type { Unknown = 0, Loading = 1, Loaded = 2, ErrorMemory = 3, ErrorNotFound = 4, ErrorInvalidFormat = 5 };
};

class ImageTracker : public QObject {
    Q_OBJECT
public:
    // Starts loading; the outcome arrives as stateChanged on the next event-loop turn.
    explicit ImageTracker(QUrl const& source, QObject* parent = nullptr);
    ResourceState::Type state() const { return m_state; }
    Image image() const { return m_image; }

signals:
    void stateChanged(wm::rillwork::ResourceState::Type state);

private:
    void prv_load();

    QUrl m_source;
    ResourceState::Type m_state = ResourceState::Loading;
    Image m_image;
};

class ImageAnimator : public QObject {
    Q_OBJECT
public:
    explicit ImageAnimator(QObject* parent = nullptr) : QObject(parent) {}
    void setAnimatedImage(Image const& image) { m_image = image; }
    Image animatedImage() const { return m_image; }
    void play() { m_playing = !m_image.isNull(); }
    // anchor and seek mode are stored; seek 1 stops now, 2 at the end of the loop.
    void stop(int anchor = 0, int seekMode = 1);
    bool isPlaying() const { return m_playing; }
    int lastSeekMode() const { return m_seekMode; }

private:
    Image m_image;
    bool m_playing = false;
    int m_seekMode = 0;
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::ResourceState::Type)

#endif
