import wm.rillwork 1.0

Page {
    objectName: "channelStatsPage"
    property int subscribers_val: 0
    property int posts_val: 0
    property int visitcount_val: 0
    property int comments_val: 0
    property int hypes_val: 0
    property int visits_val: 0
    property int barcode_val: 0
    property int nfc_val: 0
    property int channelpin_val: 0
    property int socialinvitation_val: 0
    property int search_val: 0
    property int promotedpost_val: 0
    property int promotedchannel_val: 0
    property int featuredchannel_val: 0
    property int uri_val: 0
    property int pushedchannel_val: 0
    property int pushedinvitation_val: 0
    titleBar: TitleBar {
        title: qsTr("Channel Statistics")
    }
    Container {
        DropDown {
            objectName: "timeRangeDropDown"
            title: qsTr("Time range")
            Option { text: qsTr("Last day"); selected: true }
            Option { text: qsTr("Last week") }
            Option { text: qsTr("Last 4 weeks") }
            Option { text: qsTr("Last month") }
        }
    }
}
