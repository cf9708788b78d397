void Helper::prv_send(const char* name) { m_requests.send(Requests::make(name)); }
