#include "platform/rillwork/QmlDocument.h"

#include "platform/rillwork/Application.h"
#include "platform/rillwork/AssetResolver.h"

#include <QCoreApplication>
#include <QHash>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtDebug>

namespace wm::rillwork {

namespace {

// Living roots and the documents they were made from.
QHash<QObject const*, QString>& prv_roots() {
    static QHash<QObject const*, QString> st_roots;
    return st_roots;
}

class AssetInterceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(QUrl const& url, DataType) override {
        return url.scheme() == QLatin1String("asset") ? AssetResolver::resolve(url) : url;
    }
};

}  // namespace

QQmlEngine* QmlDocument::defaultDeclarativeEngine() {
    // One engine for the application's life; it goes with the application object.
    static QPointer<QQmlEngine> st_engine;
    static AssetInterceptor st_interceptor;
    if (!st_engine) {
        registerMetaTypes();
        registerQmlTypes();
        st_engine = new QQmlEngine(QCoreApplication::instance());
        st_engine->setUrlInterceptor(&st_interceptor);
    }
    return st_engine;
}

QmlDocument* QmlDocument::create(QUrl const& source, bool autoLoad) {
    auto* document = new QmlDocument(source);
    if (autoLoad) document->load();
    return document;
}

QmlDocument::QmlDocument(QUrl const& source, QObject* parent)
    : QObject(parent), m_source(source), m_context(new QQmlContext(defaultDeclarativeEngine()->rootContext(), this)) {}

QmlDocument::~QmlDocument() = default;

bool QmlDocument::load() {
    if (m_loaded) return !m_errors;
    m_loaded = true;
    m_component = new QQmlComponent(defaultDeclarativeEngine(), AssetResolver::resolve(m_source),
                                    QQmlComponent::PreferSynchronous, this);
    m_errors = m_component->isError() || !m_component->isReady();
    if (m_errors)
        qWarning().noquote() << "QmlDocument: cannot load" << m_source.toString() << m_component->errorString();
    return !m_errors;
}

QQmlContext* QmlDocument::documentContext() const { return m_context; }

void QmlDocument::setContextProperty(QString const& name, QObject* object) {
    m_context->setContextProperty(name, object);
}

QObject* QmlDocument::createRootObject(QQmlContext* context) {
    if (!load()) return nullptr;
    QObject* root = m_component->create(context ? context : m_context);
    if (!root) {
        qWarning().noquote() << "QmlDocument: cannot create" << m_source.toString() << m_component->errorString();
        return nullptr;
    }
    // The caller owns the root, not the JavaScript collector.
    QQmlEngine::setObjectOwnership(root, QQmlEngine::CppOwnership);
    prv_roots().insert(root, m_source.fileName());
    connect(root, &QObject::destroyed, [root] { prv_roots().remove(root); });
    return root;
}

QString QmlDocument::documentOf(QObject const* root) { return prv_roots().value(root); }

}  // namespace wm::rillwork
