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
        ImageToggleButton { objectName: "expandCollapseButton" }
    }
    Container { objectName: "profileBoxItemsList"; visible: profileBoxExpanded }
}
