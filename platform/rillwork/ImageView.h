// ImageView (stored image or source: the one set last shows), ImageTracker (loads a source, reports
// on the next turn) and ImageAnimator [name ours] (plays an animated image's frames).
#ifndef WM_RILLWORK_IMAGEVIEW_H
#define WM_RILLWORK_IMAGEVIEW_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Image.h"

#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVector>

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

// Plays an animated picture's frames where a view shows that picture, each for its delay, over and
// over until stopped; a still picture shows as it is. A view keeps drawing while one plays: its
// frame timer's events tell the scene it changed (SceneActivity), with no pending token, since a
// loop need never end.
class ImageAnimator : public QObject {
    Q_OBJECT
public:
    explicit ImageAnimator(QObject* parent = nullptr);
    ~ImageAnimator() override;
    // Stops what played.
    void setAnimatedImage(Image const& image);
    Image animatedImage() const { return m_image; }
    // From the first frame; playing a null image does nothing.
    void play();
    // Ends on the first frame (anchor 0) or on the frame it is at (any other); seek 1 now, 2 once the
    // loop it is in has played out (on its last frame for an anchor but 0). It is no longer playing
    // either way.
    void stop(int anchor = 0, int seekMode = 1);
    bool isPlaying() const { return m_playing; }
    int lastSeekMode() const { return m_seekMode; }
    // The frame shown now, and whether the frames move on [ours].
    int frame() const { return m_frame; }
    bool moving() const { return m_timer->isActive(); }
    // The frame an animator shows of a picture a view shows, given as an image or by its source;
    // 0, the first, when none plays it [ours].
    static int frameOf(Image const& image, QUrl const& source);

private:
    void prv_step();

    Image m_image;
    QVector<int> m_delays;
    bool m_playing = false;
    int m_seekMode = 0;
    int m_frame = 0;
    int m_anchor = 0;
    // Stopping once the loop has played out.
    bool m_toLoopEnd = false;
    QTimer* m_timer = nullptr;
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::ResourceState::Type)

#endif
