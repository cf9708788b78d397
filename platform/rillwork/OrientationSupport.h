// Device orientation; setOrientation() is the test hook of a rotation.
#ifndef WM_RILLWORK_ORIENTATIONSUPPORT_H
#define WM_RILLWORK_ORIENTATIONSUPPORT_H

#include <QMetaType>
#include <QObject>

namespace wm::rillwork {

struct UIOrientation {
    enum Type { Portrait = 0, Landscape = 1 };
};

class OrientationSupport : public QObject {
    Q_OBJECT
public:
    static OrientationSupport* instance();
    UIOrientation::Type orientation() const { return m_orientation; }
    // aboutToChange, then orientationChanged and uiOrientationChanged; nothing when unchanged.
    void setOrientation(UIOrientation::Type orientation);

signals:
    void orientationAboutToChange(wm::rillwork::UIOrientation::Type orientation);
    void orientationChanged(wm::rillwork::UIOrientation::Type orientation);
    void uiOrientationChanged(wm::rillwork::UIOrientation::Type orientation);

private:
    using QObject::QObject;
    UIOrientation::Type m_orientation = UIOrientation::Portrait;
};

}  // namespace wm::rillwork

Q_DECLARE_METATYPE(wm::rillwork::UIOrientation::Type)

#endif
