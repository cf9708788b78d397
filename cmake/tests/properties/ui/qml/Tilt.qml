import wm.rillwork 1.0

Widget {
    property int tilted: 3
    tilt: tilted
}
