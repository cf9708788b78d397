// The application: a QGuiApplication on Qt's windowless platform unless $QT_QPA_PLATFORM names
// another (nothing opens a window; the driver draws the scene into images), holding the scene,
// cover and menu.
// Window-state signals come only from the test hooks (emitThumbnail() …). SIGTERM quits it.
#ifndef WM_RILLWORK_APPLICATION_H
#define WM_RILLWORK_APPLICATION_H

#include <QGuiApplication>
#include <QPointer>

namespace wm::rillwork {

class AbstractCover;
class AbstractPane;
class Menu;
class ThemeSupport;
class Window;

class Application : public QGuiApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    // Does not take ownership of the pane (the app keeps its pages); 0 = none. The pane replaced
    // gives up its focus.
    void setScene(AbstractPane* scene);
    AbstractPane* scene() const;
    // Takes the cover and the menu (reparents).
    void setCover(AbstractCover* cover);
    AbstractCover* cover() const;
    void setMenu(Menu* menu);
    Menu* menu() const;
    void setMenuEnabled(bool enabled) { m_menuEnabled = enabled; }
    bool isMenuEnabled() const { return m_menuEnabled; }
    Window* mainWindow() const { return m_window; }
    ThemeSupport* themeSupport() const { return m_theme; }

    // Test hooks for the window states the platform reports.
    void emitThumbnail() { emit thumbnail(); }
    void emitFullscreen() { emit fullscreen(); }
    void emitInvisible() { emit invisible(); }
    void emitSwipeDown() { emit swipeDown(); }
    void emitAsleep() { emit asleep(); }
    void emitAwake() { emit awake(); }
    // Qt's own signal, private to QCoreApplication: raised through the meta-object.
    void emitAboutToQuit() { QMetaObject::invokeMethod(this, "aboutToQuit", Qt::DirectConnection); }

signals:
    void thumbnail();
    void fullscreen();
    void invisible();
    void swipeDown();
    void asleep();
    void awake();
    void sceneChanged(wm::rillwork::AbstractPane* scene);

private:
    void prv_quitOnTerminate();

    QPointer<AbstractPane> m_scene;
    QPointer<AbstractCover> m_cover;
    QPointer<Menu> m_menu;
    Window* m_window;
    ThemeSupport* m_theme;
    bool m_menuEnabled = true;
};

// Registers the module's metatypes (idempotent); the Application and QmlDocument call it.
void registerMetaTypes();

}  // namespace wm::rillwork

#endif
