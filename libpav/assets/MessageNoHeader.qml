import wm.rillwork 1.0

// A message bubble inside a run: no header, the text in "textBackgroundContainer".
Container {
    Container {
        objectName: "bubble"
        Container {
            objectName: "messageContainer"
            Container {
                objectName: "textBackgroundContainer"
            }
        }
        ImageView {
            objectName: "statusIcon"
        }
    }
}
