// A chat message's place in its run of messages: runs join their bubble images and only the first
// message of a run shows a header.
#ifndef PAVUI_MESSAGESECTION_H
#define PAVUI_MESSAGESECTION_H

namespace pavui {

struct MessageSection {
    enum Type { Full = 0, Top = 1, Middle = 2, Bottom = 3 };
};

}  // namespace pavui

#endif
