import pav 1.0

Container {
    SmartTextArea { objectName: "body"; max: 12 }
}
