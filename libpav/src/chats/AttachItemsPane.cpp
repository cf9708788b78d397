#include "pavui/chats/AttachItemsPane.h"

#include "iface/ObservableMonitor.h"
#include "pav/Location.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace pavui {

namespace {

struct Kind {
    const char* text;
    const char* icon;
};

const Kind st_kinds[] = {
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "Picture"), "asset:///images/file/pic_81x81.png"},
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "Location"), "asset:///images/file/location_81x81.png"},
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "Voice Note"), "asset:///images/file/voicenote_81x81.png"},
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "Contact"), "asset:///images/file/vcf_81x81.png"},
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "Appointment"), "asset:///images/file/cal_81x81.png"},
    {QT_TRANSLATE_NOOP("pavui::AttachItemsPane", "File"), "asset:///images/file/generic_81x81.png"},
};

// File picker types: pictures, and every kind of file with documents first.
const int st_pictureType = 1;
const int st_anyType = 31;
const int st_documentDefault = 16;

QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::AttachItemsPane", text); }

QString prv_number(double value, const char* nanText) {
    const QString text = QString::number(value, 'g', 6);
    return text == QLatin1String("nan") ? QString::fromLatin1(nanText) : text;
}

}  // namespace

AttachItemsPane::AttachItemsPane(const PageContext& context, bool conference, bool channel)
    : m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_conference(conference),
      m_channel(channel) {
    m_root = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///AttachItemsPane.qml"));
    if (m_root) {
        if (auto* list = m_root->findChild<wm::rillwork::ListView*>(QStringLiteral("list")))
            connect(list, &wm::rillwork::ListView::triggered, this, &AttachItemsPane::handleListItemTriggered);
    }
    m_monitor = new iface::ObservableMonitor([this] { prv_fillList(); }, this, QString(), false);
    m_monitor->evaluate();
    if (m_root) {
        if (auto* cancel = m_root->findChild<wm::rillwork::ActionItem*>(QStringLiteral("cancelAction")))
            connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this, &AttachItemsPane::finish);
    }
}

// The page belongs to the sheet that shows it; one never shown goes with the pane.
AttachItemsPane::~AttachItemsPane() {
    if (m_root && !m_root->parent()) delete m_root;
}

void AttachItemsPane::prv_fillList() {
    auto* model = m_root ? m_root->findChild<wm::rillwork::ArrayDataModel*>(QStringLiteral("dataModel")) : nullptr;
    if (model) {
        model->clear();
        for (int kind = AttachItemType::Picture; kind <= AttachItemType::File; ++kind) {
            const bool offered =
                m_conference ? kind == AttachItemType::VoiceNote : kind == AttachItemType::Picture || !m_channel;
            if (!offered) continue;
            QVariantMap item;
            item.insert(QStringLiteral("name"), prv_tr(st_kinds[kind].text));
            item.insert(QStringLiteral("path"), QString::fromLatin1(st_kinds[kind].icon));
            model->append(QVariant(item));
        }
    }
    LocaleManager::trackLocale();
}

void AttachItemsPane::handleListItemTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("listItemTriggered");
    if (indexPath.isEmpty()) return;
    if (m_conference) {
        emit attached(AttachItemType::VoiceNote, QVariant());
        emit onClosing();
        return;
    }
    switch (indexPath.first().toInt()) {
    case AttachItemType::Picture: prv_openFilePicker(st_pictureType, prv_tr("Select Picture")); break;
    case AttachItemType::Location:
        if (prv_selectLocation()) emit onClosing();
        break;
    case AttachItemType::VoiceNote:
        emit attached(AttachItemType::VoiceNote, QVariant());
        emit onClosing();
        break;
    case AttachItemType::Contact:
        if (!m_contactPicker) {
            m_contactPicker = new wm::rillwork::pickers::ContactPicker(this);
            connect(m_contactPicker, &wm::rillwork::pickers::ContactPicker::canceled, this,
                    &AttachItemsPane::handleContactPickerCanceled);
            connect(m_contactPicker, &wm::rillwork::pickers::ContactPicker::contactSelected, this,
                    &AttachItemsPane::handleContactSelected);
        }
        m_contactPicker->open();
        break;
    case AttachItemType::Appointment:
        if (!m_calendarPicker) {
            m_calendarPicker = new wm::rillwork::pickers::CalendarEventPicker(this);
            connect(m_calendarPicker, &wm::rillwork::pickers::CalendarEventPicker::eventSelected, this,
                    &AttachItemsPane::handleCalendarEventSelected);
            connect(m_calendarPicker, &wm::rillwork::pickers::CalendarEventPicker::canceled, this,
                    &AttachItemsPane::handleCalendarPickerCanceled);
            connect(m_calendarPicker, &wm::rillwork::pickers::CalendarEventPicker::error, this,
                    &AttachItemsPane::handleCalendarPickerError);
        }
        m_calendarPicker->open();
        break;
    case AttachItemType::File:
        prv_openFilePicker(st_anyType, prv_tr("Select File"));
        m_filePicker->setDefaultType(st_documentDefault);
        break;
    default: break;
    }
}

void AttachItemsPane::prv_openFilePicker(int type, const QString& title) {
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        connect(m_filePicker, &wm::rillwork::pickers::FilePicker::fileSelected, this,
                &AttachItemsPane::handleFileSelected);
        connect(m_filePicker, &wm::rillwork::pickers::FilePicker::pickerClosed, this,
                &AttachItemsPane::handleFilePickerClosed);
    }
    m_filePicker->setType(type);
    m_filePicker->setTitle(title);
    if (type == st_anyType) m_filePicker->setDefaultType(st_documentDefault);
    m_filePicker->open();
}

bool AttachItemsPane::prv_selectLocation() {
    std::unique_ptr<wm::rillwork::places::PlacePicker> picker(new wm::rillwork::places::PlacePicker);
    std::unique_ptr<wm::rillwork::places::SelectedPlace> place(picker->show());
    if (!place) return false;
    const pav::Location location(QString(), QString(), QString::number(place->latitude(), 'g', 6),
                                 QString::number(place->longitude(), 'g', 6), prv_number(place->altitude(), "0"),
                                 prv_number(place->horizontalAccuracy(), "3000"), place->name(), place->country(),
                                 place->region(), place->city(), place->street(), place->postalCode());
    emit attached(AttachItemType::Location, pav::variantOf(location));
    return true;
}

void AttachItemsPane::handleFileSelected(QStringList path) {
    PAV_USER_EVENT("handleFileSelected");
    // Nothing chosen: the menu stays until the picker closes.
    if (path.isEmpty() || !m_filePicker) return;
    const QByteArray bytes = path.first().toUtf8();
    emit attached(m_filePicker->type() == st_pictureType ? AttachItemType::Picture : AttachItemType::File, bytes);
}

void AttachItemsPane::handleFilePickerClosed() {
    PAV_USER_EVENT("handleFilePickerClosed");
    emit onClosing();
}

void AttachItemsPane::handleContactSelected(int contactId) {
    PAV_USER_EVENT("handleContactSelected");
    emit attached(AttachItemType::Contact, contactId);
    if (m_contactPicker) m_contactPicker->close();
    emit onClosing();
}

void AttachItemsPane::handleContactPickerCanceled() {
    PAV_USER_EVENT("handleContactPickerCanceled");
    if (m_contactPicker) m_contactPicker->close();
}

void AttachItemsPane::handleCalendarEventSelected(QByteArray vcsData) {
    PAV_USER_EVENT("AttachItemsPane::handleCalendarEventSelected");
    if (vcsData.isEmpty()) return;
    emit attached(AttachItemType::Appointment, vcsData);
    emit onClosing();
}

void AttachItemsPane::handleCalendarPickerCanceled() {
    PAV_USER_EVENT("AttachItemsPane::handleCalendarPickerCanceled");
    if (m_calendarPicker) m_calendarPicker->close();
}

void AttachItemsPane::handleCalendarPickerError(wm::rillwork::pickers::CalendarEventPickerError::Type error) {
    if (error != 0) emit onClosing();
}

void AttachItemsPane::finish() { emit onClosing(); }

}  // namespace pavui
