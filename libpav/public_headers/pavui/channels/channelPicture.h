// The platform's picker of one picture for a channel form (its own picture's button).
#ifndef PAVUI_CHANNELPICTURE_H
#define PAVUI_CHANNELPICTURE_H

#include <QtCore/QString>

#include <functional>

class QObject;

namespace pavui {

// Opens the picker, owned by the owner while it is open; the path the user picks goes to picked,
// nothing when the user picks none.
void pickChannelPicture(QObject* owner, std::function<void(const QString&)> picked);

}  // namespace pavui

#endif
