void Unknown::build() { m_area->setMax(textBounds::gone); }
