void Typo::send() {
    m_requests.send(Requests::make("textMessage"));
    m_requests.send(Requests::make("textMesage"));
}
