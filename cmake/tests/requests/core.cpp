// The messaging core's request table, cut down: a handled request and a row not wired yet.
UiVazozizur::RequestRow const UiVazozizur::st_requests[] = {
    {"textMessage",
     [](UiVazozizur& ui, Request const& request) {
         ui.prv_conversationManager().sendTextMessage(request.object(), false);
     }},
    {"locationSend"},
};
