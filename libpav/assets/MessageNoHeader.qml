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
            // Its text starts where the run's first bubble (Message) starts its own.
            Container {
                objectName: "textBackgroundContainer"
                horizontalAlignment: 3
                leftPadding: 8
            }
        }
        ImageView {
            objectName: "statusIcon"
            horizontalAlignment: 2
        }
    }
}
