// The QML documents of the UI, loaded once per URL text and kept for the life of the process, so
// that opening a page again only instantiates its root object. firstGet() tells the application the
// moment the first document is asked for: it registers its QML types then. UI thread only.
#ifndef PAVUI_QMLDOCUMENTMGR_H
#define PAVUI_QMLDOCUMENTMGR_H

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class Container;
class Dialog;
class Page;
class QmlDocument;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class QmlDocumentMgr : public QObject {
    Q_OBJECT
public:
    // The one manager, made on first call and never destroyed.
    static QmlDocumentMgr* instance();

    // The document for exactly this URL text (no normalisation), loaded on its first request.
    QSharedPointer<wm::rillwork::QmlDocument> get(const QString& url);

    // A new root object of the document, with the parent when given. Null when the document does
    // not load or its root is no T (such a root is deleted). T is Page, Sheet, Dialog or Container.
    template <class T>
    T* createRootObject(const QString& url, QObject* parent = nullptr);

    // A new document for "asset:///" + name, loaded and never cached; the caller (or the parent)
    // owns it.
    static wm::rillwork::QmlDocument* createDocument(const QString& name, QObject* parent = nullptr);

signals:
    // Once per process, before the first document is made.
    void firstGet();

private:
    QmlDocumentMgr() = default;
    void prv_noteRequest();

    QHash<QString, QSharedPointer<wm::rillwork::QmlDocument>> m_cache;
    bool m_firstRequestPending = true;
};

extern template wm::rillwork::Page* QmlDocumentMgr::createRootObject<wm::rillwork::Page>(const QString&, QObject*);
extern template wm::rillwork::Sheet* QmlDocumentMgr::createRootObject<wm::rillwork::Sheet>(const QString&, QObject*);
extern template wm::rillwork::Dialog* QmlDocumentMgr::createRootObject<wm::rillwork::Dialog>(const QString&, QObject*);
extern template wm::rillwork::Container* QmlDocumentMgr::createRootObject<wm::rillwork::Container>(const QString&,
                                                                                                   QObject*);

}  // namespace pavui

#endif
