#include "platform/pps/decoder.h"
#include "platform/pps/encoder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Encoder {
    Encoder() { pps_encoder_initialize(&e, false); }
    ~Encoder() { pps_encoder_cleanup(&e); }
    std::string text() const { return pps_encoder_buffer(&e) ? pps_encoder_buffer(&e) : "<null>"; }
    pps_encoder_t e;
};

struct Decoder {
    explicit Decoder(char const* text) { status = pps_decoder_initialize(&d, text); }
    ~Decoder() { pps_decoder_cleanup(&d); }
    pps_decoder_t d;
    pps_decoder_error_t status;
};

}  // namespace

TEST(PpsEncoderTest, AttributeLinesAndJson) {
    Encoder enc;
    pps_encoder_t* e = &enc.e;
    EXPECT_EQ(PPS_ENCODER_OK, pps_encoder_start_object(e, "@pav"));
    pps_encoder_add_string(e, "msg", "chat");
    pps_encoder_start_object(e, "dat");
    pps_encoder_start_object(e, "typingNotification");
    pps_encoder_add_string(e, "conversationUri", "a\"b\\c\n\x01");
    pps_encoder_add_bool(e, "typing", true);
    pps_encoder_add_int(e, "count", -3);
    pps_encoder_add_null(e, "none");
    pps_encoder_start_array(e, "list");
    pps_encoder_add_int(e, nullptr, 1);
    pps_encoder_add_string(e, "ignored", "x");
    pps_encoder_add_json(e, nullptr, "{\"k\":[true]}");
    pps_encoder_end_array(e);
    pps_encoder_end_object(e);
    pps_encoder_end_object(e);
    pps_encoder_add_int(e, "n", 7);
    pps_encoder_add_bool(e, "b", false);
    EXPECT_EQ(PPS_ENCODER_OK, pps_encoder_end_object(e));
    EXPECT_EQ(
        "@pav\nmsg::chat\ndat:json:{\"typingNotification\":{\"conversationUri\":\"a\\\"b\\\\c\\n\\u0001\","
        "\"typing\":true,\"count\":-3,\"none\":null,\"list\":[1,\"x\",{\"k\":[true]}]}}\nn:n:7\nb:b:false\n",
        enc.text());
    EXPECT_EQ(int(enc.text().size()), pps_encoder_length(e));
}

TEST(PpsEncoderTest, Errors) {
    struct Case {
        char const* what;
        pps_encoder_error_t (*steps)(pps_encoder_t*);
        pps_encoder_error_t error;
    } const cases[] = {
        {"end at the top", [](pps_encoder_t* e) { return pps_encoder_end_object(e); }, PPS_ENCODER_BAD_NESTING},
        {"array closed as object",
         [](pps_encoder_t* e) {
             pps_encoder_start_array(e, "a");
             return pps_encoder_end_object(e);
         },
         PPS_ENCODER_BAD_NESTING},
        {"nameless attribute", [](pps_encoder_t* e) { return pps_encoder_add_int(e, nullptr, 1); },
         PPS_ENCODER_MISSING_ATTRIBUTE_NAME},
        {"nameless member",
         [](pps_encoder_t* e) {
             pps_encoder_start_object(e, "dat");
             return pps_encoder_add_bool(e, nullptr, true);
         },
         PPS_ENCODER_MISSING_ATTRIBUTE_NAME},
        {"bad json", [](pps_encoder_t* e) { return pps_encoder_add_json(e, "dat", "{\"a\":}"); },
         PPS_ENCODER_INVALID_VALUE},
        {"line break in a plain value", [](pps_encoder_t* e) { return pps_encoder_add_string(e, "a", "x\ny::z"); },
         PPS_ENCODER_INVALID_VALUE},
        {"colon in a name", [](pps_encoder_t* e) { return pps_encoder_add_string(e, "a:b", "x"); },
         PPS_ENCODER_INVALID_VALUE},
    };
    for (auto const& c : cases) {
        Encoder enc;
        EXPECT_EQ(c.error, c.steps(&enc.e)) << c.what;
        EXPECT_EQ(c.error, pps_encoder_add_int(&enc.e, "later", 1)) << c.what << ": the first error sticks";
        EXPECT_EQ(nullptr, pps_encoder_buffer(&enc.e)) << c.what;
    }
}

TEST(PpsDecoderTest, WalksObjectsAttributesAndJson) {
    Decoder dec(
        "@pav\nmsg::chat\ndat:json:{\"typing\":{\"uri\":\"a\\u00e9\\n\",\"on\":true,\"n\":42,\"x\":1.5,"
        "\"list\":[10,\"s\",{\"deep\":false}]}}\ncount:n:3\n-gone\n");
    ASSERT_EQ(PPS_DECODER_OK, dec.status);
    pps_decoder_t* d = &dec.d;
    EXPECT_EQ(1, pps_decoder_length(d));
    EXPECT_EQ(PPS_DECODER_NOT_FOUND, pps_decoder_push(d, "@other"));
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(d, "@pav"));
    EXPECT_EQ(4, pps_decoder_length(d));
    char const* text = nullptr;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_string(d, "msg", &text));
    EXPECT_STREQ("chat", text);
    int number = 0;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_int(d, "count", &number));
    EXPECT_EQ(3, number);
    EXPECT_EQ(PPS_DECODER_DELETED, pps_decoder_get_string(d, "gone", &text));
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(d, "dat"));
    EXPECT_STREQ("typing", pps_decoder_name(d));
    pps_decoder_state_t const dat = pps_decoder_get_state(d);
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(d, "typing"));
    pps_decoder_state_t const typing = pps_decoder_get_state(d);
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_string(d, "uri", &text));
    EXPECT_STREQ("a\xc3\xa9\n", text);
    bool flag = false;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_bool(d, "on", &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(PPS_DECODER_BAD_TYPE, pps_decoder_get_bool(d, "n", &flag));
    EXPECT_EQ(PPS_DECODER_CONVERSION_FAILED, pps_decoder_get_int(d, "x", &number));
    double x = 0;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_double(d, "x", &x));
    EXPECT_EQ(1.5, x);
    EXPECT_EQ(PPS_TYPE_ARRAY, pps_decoder_type(d, "list"));
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(d, "list"));
    EXPECT_EQ(3, pps_decoder_length(d));
    EXPECT_EQ(nullptr, pps_decoder_name(d));
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_goto_index(d, 1));
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_string(d, nullptr, &text));
    EXPECT_STREQ("s", text);
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(d, nullptr)) << "the position moved past the string";
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_bool(d, "deep", &flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(PPS_DECODER_NOT_FOUND, pps_decoder_goto_index(d, 1));
    // States taken earlier still lead back.
    pps_decoder_set_state(d, typing);
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_int(d, "n", &number));
    EXPECT_EQ(42, number);
    pps_decoder_set_state(d, dat);
    EXPECT_EQ(1, pps_decoder_length(d));
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_pop(d));
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_pop(d));
    EXPECT_EQ(PPS_DECODER_POP_AT_ROOT, pps_decoder_pop(d));
}

TEST(PpsDecoderTest, ObjectMarksAndTopLevelAttributes) {
    Decoder purged("|@pav\nmsg::x\n");
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(&purged.d, "|@pav"));
    Decoder bare("msg::x\ndat:json:[1]\n");
    EXPECT_EQ(2, pps_decoder_length(&bare.d));
    EXPECT_STREQ("msg", pps_decoder_name(&bare.d));
    Decoder empty("");
    EXPECT_EQ(PPS_DECODER_OK, empty.status);
    EXPECT_EQ(0, pps_decoder_length(&empty.d));
}

TEST(PpsDecoderTest, ParseErrors) {
    for (char const* text : {"@pav\ndat:json:{\"a\":}\n", "@pav\nno colons\n", "@pav\nb:b:maybe\n",
                             "@pav\ndat:json:[1,]\n", "@pav\ndat:json:\"\\ud800\"\n"}) {
        Decoder dec(text);
        EXPECT_EQ(PPS_DECODER_PARSE_ERROR, dec.status) << text;
        EXPECT_EQ(0, pps_decoder_length(&dec.d)) << text;
    }
    std::string deep(300, '[');
    deep += std::string(300, ']');
    Decoder tooDeep(("@pav\ndat:json:" + deep + "\n").c_str());
    EXPECT_EQ(PPS_DECODER_PARSE_ERROR, tooDeep.status);
}

TEST(PpsDecoderTest, ReadsWhatTheEncoderWrote) {
    Encoder enc;
    pps_encoder_start_object(&enc.e, "@pav");
    pps_encoder_add_string(&enc.e, "msg", "m");
    pps_encoder_start_object(&enc.e, "dat");
    pps_encoder_add_string(&enc.e, "text", "quote \" backslash \\ tab \t");
    pps_encoder_add_int64(&enc.e, "big", 1234567890123LL);
    pps_encoder_end_object(&enc.e);
    pps_encoder_end_object(&enc.e);
    Decoder dec(enc.text().c_str());
    ASSERT_EQ(PPS_DECODER_OK, dec.status);
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(&dec.d, "@pav"));
    ASSERT_EQ(PPS_DECODER_OK, pps_decoder_push(&dec.d, "dat"));
    char const* text = nullptr;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_string(&dec.d, "text", &text));
    EXPECT_STREQ("quote \" backslash \\ tab \t", text);
    int64_t big = 0;
    EXPECT_EQ(PPS_DECODER_OK, pps_decoder_get_int64(&dec.d, "big", &big));
    EXPECT_EQ(1234567890123LL, big);
}
