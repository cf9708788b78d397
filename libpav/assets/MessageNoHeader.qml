import wm.rillwork 1.0

// A message bubble inside a run: no header, the text in "textBackgroundContainer". The bubble
// spans the row the code's paddings leave it.
Container {
    horizontalAlignment: 3
    Container {
        objectName: "bubble"
        horizontalAlignment: 3
        Container {
            objectName: "messageContainer"
            horizontalAlignment: 3
            leftPadding: 8
            rightPadding: 16
            Container {
                objectName: "textBackgroundContainer"
                horizontalAlignment: 3
            }
        }
        ImageView {
            objectName: "statusIcon"
            horizontalAlignment: 2
        }
    }
}
