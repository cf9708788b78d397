void Made::build() { m_field = new wm::rillwork::TextField; }
