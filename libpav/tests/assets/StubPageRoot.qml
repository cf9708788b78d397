import QtQml 2.0
import wm.rillwork 1.0
import pavassettest 1.0

Page {
    property QtObject probe: AssetProbe {}
}
