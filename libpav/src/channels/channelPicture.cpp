#include "pavui/channels/channelPicture.h"

#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QCoreApplication>

namespace pavui {

void pickChannelPicture(QObject* owner, std::function<void(const QString&)> picked) {
    namespace pk = wm::rillwork::pickers;
    auto* picker = new pk::FilePicker(owner);
    picker->setType(pk::FileType::Picture);
    picker->setTitle(QCoreApplication::translate("QObject", "Select Picture"));
    picker->setMode(pk::FilePickerMode::Picker);
    QObject::connect(picker, &pk::FilePicker::fileSelected, picker,
                     [picked = std::move(picked)](const QStringList& files) {
                         if (!files.isEmpty() && picked) picked(files.first());
                     });
    QObject::connect(picker, &pk::FilePicker::pickerClosed, picker, &QObject::deleteLater);
    picker->open();
}

}  // namespace pavui
