// One invocation request for the setup screens, sent and forgotten: its reply goes when it finished.
#ifndef PAVUI_SETUPINVOKE_H
#define PAVUI_SETUPINVOKE_H

namespace pavui {

// An empty MIME type or URI is left out.
void setupInvoke(const char* target, const char* action, const char* mimeType = nullptr, const char* uri = nullptr);

}  // namespace pavui

#endif
