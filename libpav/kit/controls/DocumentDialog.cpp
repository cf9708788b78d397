#include "pavui/DocumentDialog.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"

namespace pavui {

DocumentDialog::DocumentDialog(const QString& document, QObject* parent)
    : QObject(parent),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///") + document, this)) {
    if (!m_dialog) {
        PAV_LOG(pav::LogFilter::Warning) << "DocumentDialog: no dialog from " << qPrintable(document);
    }
}

wm::rillwork::Dialog* DocumentDialog::dialog() const { return m_dialog; }

DocumentDialog::~DocumentDialog() {
    if (!m_dialog || !m_dialog->isOpened()) return;
    // Closing now must not schedule this object's deletion again.
    m_dialog->disconnect(this);
    m_dialog->close();
}

void DocumentDialog::pro_setProperty(const char* name, const QString& value) {
    if (m_dialog) m_dialog->setProperty(name, value);
}

void DocumentDialog::pro_setLabel(const char* name, const QString& text) {
    auto* label = m_dialog ? m_dialog->findChild<wm::rillwork::Label*>(QString::fromLatin1(name)) : nullptr;
    if (!label) return;
    label->setTextFormat(wm::rillwork::TextFormat::Plain);
    label->setText(text);
}

wm::rillwork::Button* DocumentDialog::prv_button(const char* child) const {
    return m_dialog ? m_dialog->findChild<wm::rillwork::Button*>(QString::fromLatin1(child)) : nullptr;
}

void DocumentDialog::pro_deleteOnClose() {
    if (m_dialog) connect(m_dialog, &wm::rillwork::AbstractDialog::closed, this, &QObject::deleteLater);
}

void DocumentDialog::pro_open() {
    if (m_dialog) m_dialog->open();
}

void DocumentDialog::pro_close() {
    if (m_dialog) m_dialog->close();
}

}  // namespace pavui
