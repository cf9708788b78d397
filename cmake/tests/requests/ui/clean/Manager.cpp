// Each form the UI writes a request in, every name handled or left unhandled on purpose.
void Manager::send(const QString& text) {
    const QSharedPointer<JsonWriter> message = Requests::make("textMessage");
    message->addAttribute(QStringLiteral("text"), text);
    m_requests.send(message);
    m_requests.send("groupCreateNew", {{"name", text}});
    m_requests.send(pav::Requests::make("requestListAll", JsonWriter::Null));
    m_requests.send(Requests::make("pictureDelete"));
    // Requests::make("inAComment") is no request.
}
