import wm.rillwork 1.0

Container {
    objectName: "profileBoxListItem"
    property string appName
    property string companyName
    property bool profileBoxRead: false
    property bool profileBoxExpanded: false
    property bool isHighlight: false
    contextActions: [
        ActionSet { objectName: "profileBoxActionSet" }
    ]
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container {
        objectName: "profileBox"
        ImageView { objectName: "tpaIcon" }
        Label { objectName: "appNameLabel"; text: appName }
        Label { objectName: "companyNameLabel"; text: companyName }
        // Down to show the box's items, up to fold them away.
        ImageToggleButton {
            objectName: "expandCollapseButton"
            imageSourceDefault: "asset:///images/chevron_down_large.png"
            imageSourceChecked: "asset:///images/chevron_up_large.png"
        }
    }
    Container { objectName: "profileBoxItemsList"; visible: profileBoxExpanded }
}
