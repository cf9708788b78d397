#include "pavui/app/InvokableApplication.h"

#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/Timer.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/app/InvocationRouter.h"
#include "pavui/registerControlTypes.h"
#include "platform/multimedia/MediaPlayer.h"
#include "platform/multimedia/MediaTypes.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/Window.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace pavui {

InvokableApplication::InvokableApplication(int& argc, char** argv)
    : Application(argc, argv), m_router(new InvocationRouter(this, this)), m_memoryInfo(new wm::MemoryInfo(this)) {
    LocaleManager::instance();
    connect(m_memoryInfo, &wm::MemoryInfo::lowMemory, this, &InvokableApplication::onLowMemory);
    if (mainWindow()) connect(mainWindow(), &wm::rillwork::Window::posted, m_router, &InvocationRouter::onUIloaded);
}

InvokableApplication::~InvokableApplication() {
    delete m_router;
    m_router = nullptr;
    m_services.reset();
}

bool InvokableApplication::start(QSharedPointer<AllServices> services, int, char**) {
    m_services = services;
    connect(QmlDocumentMgr::instance(), &QmlDocumentMgr::firstGet, this, &InvokableApplication::handleFirstQmlGet,
            Qt::UniqueConnection);
    connect(this, &QCoreApplication::aboutToQuit, this, &InvokableApplication::shutdown, Qt::UniqueConnection);
    return m_router->start(std::move(services));
}

void InvokableApplication::shutdown() {
    PAV_LOG(pav::LogFilter::Info) << "Closing PAV";
    exit(0);
}

void InvokableApplication::onLowMemory(wm::LowMemoryWarningLevel::Type level) {
    PAV_LOG(pav::LogFilter::Info) << "Low memory triggered: "
                                  << (level == wm::LowMemoryWarningLevel::HighPriority ? "high priority"
                                                                                       : "low priority");
}

void InvokableApplication::handleFirstQmlGet() {
    registerQmlTypes();
    QQmlEngine* engine = wm::rillwork::QmlDocument::defaultDeclarativeEngine();
    if (!engine || !m_services) return;
    const QSharedPointer<UiServices> ui = m_services->uiServices();
    engine->rootContext()->setContextProperty(QStringLiteral("_UILayoutManager"), ui->uiLayoutManager().data());
    engine->rootContext()->setContextProperty(QStringLiteral("_UIStyleManager"), ui->uiStyleManager().data());
}

void InvokableApplication::registerQmlTypes() {
    static bool st_registered = false;
    if (st_registered) return;
    st_registered = true;
    namespace rm = wm::rillwork::multimedia;
    namespace mm = wm::multimedia;
    namespace pk = wm::rillwork::pickers;
    const char* const multimedia = "wm.rillwork.multimedia";
    qmlRegisterUncreatableType<rm::QrCodeErrorCorrection>(
        multimedia, 1, 0, "QrCodeErrorCorrection",
        QStringLiteral("QrCodeErrorCorrection provides enum values.  It cannot be instantiated."));
    qmlRegisterType<rm::BarcodeDetector>(multimedia, 1, 0, "BarcodeDetector");
    qmlRegisterType<rm::QrCodeView>(multimedia, 1, 0, "QrCodeView");
    qmlRegisterType<rm::Camera>(multimedia, 1, 0, "Camera");
    // "pav" SmartTextArea and AnimatedImageView, "PAV" HorizontalScrollControl, TokenEntry.
    registerControlTypes();
    qmlRegisterType<Timer>("PAV", 1, 0, "Timer");
    qmlRegisterType<mm::AudioRecorder>("wm.multimedia", 1, 0, "AudioRecorder");
    qmlRegisterType<mm::MediaPlayer>("wm.multimedia", 1, 0, "MediaPlayer");
    const QString mediaError = QStringLiteral("wm.multimedia.MediaError is uncreatable");
    qmlRegisterUncreatableType<mm::BufferStatus>("wm.multimedia", 1, 0, "BufferStatus", mediaError);
    qmlRegisterUncreatableType<mm::MediaError>("wm.multimedia", 1, 0, "MediaError", mediaError);
    qmlRegisterUncreatableType<mm::MediaState>("wm.multimedia", 1, 0, "MediaState",
                                               QStringLiteral("wm.multimedia.MediaState is uncreatable"));
    qmlRegisterUncreatableType<mm::RepeatMode>("wm.multimedia", 1, 0, "RepeatMode",
                                               QStringLiteral("wm.multimedia.RepeatMode is uncreatable"));
    qmlRegisterType<pk::FilePicker>("wm.rillwork.pickers", 1, 0, "FilePicker");
    qmlRegisterUncreatableType<pk::FileType>("wm.rillwork.pickers", 1, 0, "FileType",
                                             QStringLiteral("Can't instantiate"));
    qmlRegisterUncreatableType<pk::FilePickerMode>("wm.rillwork.pickers", 1, 0, "FilePickerMode",
                                                   QStringLiteral("Can't instantiate"));
    qRegisterMetaType<wm::rillwork::Color>("Color");
}

}  // namespace pavui
