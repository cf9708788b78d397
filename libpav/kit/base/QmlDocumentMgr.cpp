#include "pavui/QmlDocumentMgr.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"

#include <QtCore/QUrl>

namespace pavui {

using wm::rillwork::QmlDocument;

QmlDocumentMgr* QmlDocumentMgr::instance() {
    static QmlDocumentMgr* const st_instance = new QmlDocumentMgr;
    return st_instance;
}

void QmlDocumentMgr::prv_noteRequest() {
    if (!m_firstRequestPending) return;
    m_firstRequestPending = false;
    emit firstGet();
}

QSharedPointer<QmlDocument> QmlDocumentMgr::get(const QString& url) {
    prv_noteRequest();
    auto found = m_cache.constFind(url);
    if (found != m_cache.constEnd()) return found.value();
    QSharedPointer<QmlDocument> document(QmlDocument::create(QUrl(url), false));
    document->load();
    // A document that fails stays cached: its errors are not retried.
    m_cache.insert(url, document);
    return document;
}

template <class T>
T* QmlDocumentMgr::createRootObject(const QString& url, QObject* parent) {
    QSharedPointer<QmlDocument> document = get(url);
    if (document->hasErrors()) return nullptr;
    QObject* root = document->createRootObject();
    T* typed = qobject_cast<T*>(root);
    if (!typed) {
        delete root;
        return nullptr;
    }
    if (parent) typed->setParent(parent);
    return typed;
}

template wm::rillwork::Page* QmlDocumentMgr::createRootObject<wm::rillwork::Page>(const QString&, QObject*);
template wm::rillwork::Sheet* QmlDocumentMgr::createRootObject<wm::rillwork::Sheet>(const QString&, QObject*);
template wm::rillwork::Dialog* QmlDocumentMgr::createRootObject<wm::rillwork::Dialog>(const QString&, QObject*);
template wm::rillwork::Container* QmlDocumentMgr::createRootObject<wm::rillwork::Container>(const QString&, QObject*);

QmlDocument* QmlDocumentMgr::createDocument(const QString& name, QObject* parent) {
    instance()->prv_noteRequest();
    QmlDocument* document = QmlDocument::create(QUrl(QStringLiteral("asset:///") + name), false);
    document->load();
    if (parent) document->setParent(parent);
    return document;
}

}  // namespace pavui
