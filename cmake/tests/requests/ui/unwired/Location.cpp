void Location::send() { m_requests.send(Requests::make("locationSend")); }
