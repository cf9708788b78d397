// Loads a QML document synchronously on the one shared engine. "asset:///x" resolves to
// $PAV_ASSET_DIR/x. Each document has its own context for the properties the app sets.
#ifndef WM_RILLWORK_QMLDOCUMENT_H
#define WM_RILLWORK_QMLDOCUMENT_H

#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlComponent;
class QQmlContext;
class QQmlEngine;

namespace wm::rillwork {

class QmlDocument : public QObject {
    Q_OBJECT
public:
    // The document (not yet loaded); the caller owns it.
    static QmlDocument* create(QUrl const& source, bool autoLoad = true);
    explicit QmlDocument(QUrl const& source, QObject* parent = nullptr);
    ~QmlDocument() override;

    // Compiles the document; false (errors logged) when it does not load.
    bool load();
    bool hasErrors() const { return m_errors; }
    QUrl source() const { return m_source; }

    QQmlContext* documentContext() const;
    void setContextProperty(QString const& name, QObject* object);

    // The root, made in the document context (or the given one); null on errors. The caller
    // owns it.
    QObject* createRootObject(QQmlContext* context = nullptr);
    template <class T>
    T* createRootObject(QQmlContext* context = nullptr) {
        QObject* root = createRootObject(context);
        T* typed = qobject_cast<T*>(root);
        if (root && !typed) delete root;
        return typed;
    }

    // Made on first use, with the core types registered and the asset resolver installed.
    static QQmlEngine* defaultDeclarativeEngine();

    // Test hook: the file name of the document a living root was made from; empty for any other
    // object.
    static QString documentOf(QObject const* root);

private:
    QUrl m_source;
    QQmlComponent* m_component = nullptr;
    QQmlContext* m_context;
    bool m_loaded = false;
    bool m_errors = false;
};

// Registers the core types in module "wm.rillwork" 1.0 (idempotent).
void registerQmlTypes();

}  // namespace wm::rillwork

#endif
