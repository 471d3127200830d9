// The getSoftware exchange against a SOAP service on the loopback interface.
#include "field_cipher.h"
#include "getsoftware_exchange.h"
#include "loopback_soap_server.h"
#include "news_errors.h"
#include "news_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Makes the keys fresh on each call from fixed inputs. Every NewsSettings built here and Dec use
// the same keys, so the test can read what the exchange encrypted.
CipherKeys Keys() {
    CipherKeys keys;
    MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", keys);
    return keys;
}

// Decrypts one field from a captured request. A failure is recorded as a test failure that shows
// the offending text, and out is returned as DecryptResult left it.
std::string Dec(const std::string& text) {
    std::string out;
    EXPECT_EQ(DecryptResult(Keys(), text, out), 0) << text;
    return out;
}

// Builds an array element with one string child per value. With no values it gives an empty
// element such as "<updataUrl></updataUrl>".
std::string Array(const char* name, const std::vector<std::string>& values) {
    std::string out = std::string("<") + name + ">";
    for (const std::string& v : values)
        out += "<string>" + v + "</string>";
    return out + "</" + name + ">";
}

// An answer whose items are (date digits, "<title><details>", URL).
std::string ItemsAnswer(const std::vector<std::array<std::string, 3>>& items) {
    // Each tuple is split across three parallel arrays at the same index. The date digits go under
    // updataSize, and the reader turns them into release_date.
    std::vector<std::string> titles, urls, dates;
    for (const auto& [date, title, url] : items) {
        dates.push_back(EncryptedField(date));
        titles.push_back(EncryptedField(title));
        urls.push_back(EncryptedField(url));
    }
    // The version arrays are present but empty, and errorID and errorMsg are nil. The answer is
    // therefore a plain success with one item per tuple.
    return SoapResponse(Array("softwareVersion", {}) + Array("requireVersion", {}) +
                        Array("updataUrl", {}) + Array("versionTitle", titles) +
                        Array("infoUrl", urls) + Array("updataSize", dates) +
                        "<errorID xsi:nil=\"true\"/><errorMsg xsi:nil=\"true\"/>");
}

// The timeout defaults to five seconds. The timeout test passes 1 so that a five-second delay on
// the service's side exceeds it.
NewsSettings SettingsFor(const std::string& endpoint, long timeout = 5) {
    NewsSettings s;
    s.endpoint = endpoint;
    s.service_namespace = kTestNamespace;
    s.keys = Keys();
    s.timeout_seconds = timeout;
    return s;
}

// Binding port 0 makes the kernel pick a free loopback port. Closing the socket leaves that port
// with no listener, so a connection to it is refused.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// The text a communication failure is expected to show, in the user's language.
std::string Communication() {
    return NewsMessage(kMsgCommunicationError, UserNewsLanguage());
}

// Matches only after a "\r\n", so the request line is never found. The whole line is returned,
// name included. The last header has no trailing "\r\n" because the head stops before the blank
// line, so end is npos and substr runs to the end of head.
std::string HeaderLine(const std::string& head, const std::string& name) {
    size_t at = head.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    size_t end = head.find("\r\n", at + 2);
    return head.substr(at + 2, end - at - 2);
}

} // namespace

// The third argument is productVer, the fifth productNo, and the last chooses notify mode, where 0
// means messages are shown.
TEST(GetSoftware, RequestOnTheWireAndThreeItems) {
    LoopbackSoapServer server({{ItemsAnswer({{"20190401", "<First><One>", "http://a/1"},
                                             {"20190402", "<Second><Two>", "https://a/2"},
                                             {"20190403", "<Third><Three>", "http://a/3"}})}});
    RecordingUi ui;
    std::vector<InfoItem> items;
    ASSERT_EQ(
        FetchInfoItems(SettingsFor(server.Endpoint()), ui.Table(), "1.9.0.0", items, "3001", 0), 0);
    // Three tuples in the answer give three items. "<First><One>" splits into title and details,
    // and "20190401" becomes "2019-04-01".
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "First");
    EXPECT_EQ(items[0].details, "One");
    EXPECT_EQ(items[0].release_date, "2019-04-01");
    EXPECT_EQ(items[1].url, "https://a/2");
    EXPECT_EQ(items[2].title, "Third");
    EXPECT_TRUE(ui.messages.empty());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& head = requests[0].head;
    // The request line ends at the first "\r\n". The path comes from the endpoint's URL.
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /orws/orws.asmx HTTP/1.0");
    EXPECT_EQ(HeaderLine(head, "User-Agent"), "User-Agent: VCSoapClient");
    EXPECT_EQ(HeaderLine(head, "Content-Type"), "Content-Type: text/xml; charset=utf-8");
    EXPECT_EQ(HeaderLine(head, "SOAPAction"), "SOAPAction: \"http://news.test/orws/getSoftware\"");

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(requests[0].body.c_str()));
    // The call element carries the service namespace as its default xmlns. Each argument is
    // encrypted with the settings' keys, so Dec must succeed.
    pugi::xml_node call = doc.child("soap:Envelope").child("soap:Body").child("getSoftware");
    EXPECT_STREQ(call.attribute("xmlns").value(), kTestNamespace);
    EXPECT_EQ(Dec(call.child_value("productNo")), "3001");
    EXPECT_EQ(Dec(call.child_value("productVer")), "1.9.0.0");
    EXPECT_EQ(Dec(call.child_value("localeID")), "en");
}

TEST(GetSoftware, FailuresByMode) {
    std::string error_answer =
        SoapResponse("<errorID>" + EncryptedField("7") + "</errorID><errorMsg>" +
                     EncryptedField("Service closed") + "</errorMsg>");
    // One row per failure: the reply, the notify flag, the expected return code and the messages
    // the UI should have recorded.
    struct Case {
        const char* what;
        SoapReply reply;
        bool notify;
        int32_t code;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"service error", {error_answer}, false, kErrServiceReported, {"Service closed"}},
        {"service error, notify", {error_answer}, true, 0, {}},
        {"fault with status 500", {SoapFault(), 500}, false, kErrCallFailed, {Communication()}},
        {"fault with status 500, notify", {SoapFault(), 500}, true, kErrCallFailed, {}},
        {"fault with status 200", {SoapFault()}, false, kErrCallFailed, {Communication()}},
        {"malformed XML", {"<soap:Envelope><soap:Body>"}, false, kErrCallFailed, {Communication()}},
        {"empty response", {SoapResponse("")}, false, 0, {}},
        {"body without the response",
         {"<s:Envelope "
          "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>"},
         false,
         kErrCallFailed,
         {Communication()}},
        {"not an envelope", {"<html>busy</html>"}, false, kErrCallFailed, {Communication()}},
    };
    for (const Case& c : cases) {
        LoopbackSoapServer server({c.reply});
        RecordingUi ui;
        // The list starts with one item so that each row also checks that every outcome, success
        // or failure, leaves it empty.
        std::vector<InfoItem> items = {InfoItem{}};
        EXPECT_EQ(FetchInfoItems(SettingsFor(server.Endpoint()), ui.Table(), "1", items, "3001",
                                 c.notify),
                  c.code)
            << c.what;
        EXPECT_TRUE(items.empty()) << c.what;
        EXPECT_EQ(ui.messages, c.messages) << c.what;
    }
}

TEST(GetSoftware, ClosedPortTimeoutAndMissingSettingsAreCommunicationErrors) {
    RecordingUi ui;
    std::vector<InfoItem> items;
    std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/orws/orws.asmx";
    // The connection is refused in both modes. Only the first call, with notify 0, adds a message,
    // so exactly one message is expected.
    EXPECT_EQ(FetchInfoItems(SettingsFor(closed), ui.Table(), "1", items, "3001", 0),
              kErrCannotConnect);
    EXPECT_EQ(FetchInfoItems(SettingsFor(closed), ui.Table(), "1", items, "3001", 1),
              kErrCannotConnect);
    EXPECT_EQ(ui.messages, std::vector<std::string>{Communication()}) << "notify mode is quiet";

    ui.messages.clear();
    // The reply is delayed 5000 ms against a 1-second timeout. The server stops waiting once the
    // client hangs up, so the test does not wait the full delay.
    LoopbackSoapServer slow({{ItemsAnswer({}), 200, 5000}});
    EXPECT_EQ(FetchInfoItems(SettingsFor(slow.Endpoint(), 1), ui.Table(), "1", items, "3001", 0),
              kErrCallTimeout);
    EXPECT_EQ(ui.messages, std::vector<std::string>{Communication()});

    // Settings that cannot reach a service send nothing and say so, not as a network fault.
    ui.messages.clear();
    // The parsed settings have a namespace and keys but no endpoint.
    NewsSettings unset = ParseNewsSettings("namespace = n\nkey = k\niv = i\n", "h.conf");
    EXPECT_EQ(FetchInfoItems(unset, ui.Table(), "1", items, "3001", 1), kErrBadConfiguration);
    EXPECT_TRUE(ui.messages.empty()) << "notify mode is quiet";
    // Outside notify mode the message comes from NewsSettingsMessage, not from the communication
    // text.
    EXPECT_EQ(FetchInfoItems(unset, ui.Table(), "1", items, "3001", 0), kErrBadConfiguration);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{NewsSettingsMessage(unset, UserNewsLanguage())});
}

TEST(GetSoftware, UnequalArraysAndNilElementsGiveEmptyFields) {
    // versionTitle has two entries, infoUrl one and updataSize two with the first nil. The result
    // has two items, and each field missing at an index is left empty.
    std::string answer = SoapResponse(
        Array("versionTitle", {EncryptedField("<A><a>"), EncryptedField("no brackets")}) +
        "<versionTitle2/>" + // an element of another name is not read
        "<infoUrl><anyName>" + EncryptedField("http://a/") + "</anyName></infoUrl>" +
        "<updataSize><string xsi:nil=\"true\"/><string>" + EncryptedField("20200102") +
        "</string></updataSize>" + "<errorID xsi:nil=\"true\"/>");
    LoopbackSoapServer server({{answer}});
    RecordingUi ui;
    std::vector<InfoItem> items;
    ASSERT_EQ(FetchInfoItems(SettingsFor(server.Endpoint()), ui.Table(), "1", items, "3001", 0), 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "A");
    EXPECT_EQ(items[0].url, "http://a/");
    EXPECT_EQ(items[0].release_date, "");
    // A title with no angle brackets yields an empty title and empty details rather than an error.
    EXPECT_EQ(items[1].title, "");
    EXPECT_EQ(items[1].details, "");
    EXPECT_EQ(items[1].url, "");
    EXPECT_EQ(items[1].release_date, "2020-01-02");
}

TEST(GetSoftware, UndecryptableFieldEndsQuietly) {
    // The second title is not output of the field cipher. Reading stops with kErrInvalidData and
    // no message is shown.
    std::string answer =
        SoapResponse(Array("versionTitle", {EncryptedField("<A><a>"), "Zm9vYmFy"}));
    LoopbackSoapServer server({{answer}});
    RecordingUi ui;
    std::vector<InfoItem> items;
    EXPECT_EQ(FetchInfoItems(SettingsFor(server.Endpoint()), ui.Table(), "1", items, "3001", 0),
              kErrInvalidData);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(GetSoftware, EmptyProductCodeIsSent) {
    LoopbackSoapServer server({{ItemsAnswer({})}});
    RecordingUi ui;
    std::vector<InfoItem> items;
    ASSERT_EQ(FetchInfoItems(SettingsFor(server.Endpoint()), ui.Table(), "1", items, "", 0), 0);
    pugi::xml_document doc;
    doc.load_string(server.Requests().at(0).body.c_str());
    // The three first_child steps go Envelope, Body, getSoftware. An empty product code is still
    // sent as an encrypted field and decrypts back to "".
    EXPECT_EQ(Dec(doc.first_child().first_child().first_child().child_value("productNo")), "");
}

TEST(VersionTitle, SplitsTitleAndDetails) {
    // A title or details longer than 255 bytes is dropped. At 256 the title case empties both
    // parts, while the details case keeps the title.
    std::string u255(255, 'u'), u256(256, 'u');
    // Details count only when the second bracket pair follows the first directly and is closed.
    // "<T>x<D>" and "<T><D" keep just T. Text that does not start with '<' gives nothing, and
    // UTF-8 bytes pass through unchanged.
    const std::array<std::string, 3> cases[] = {
        {"<T><D>", "T", "D"},
        {"<T>", "T", ""},
        {"<T>x<D>", "T", ""},
        {"<T><D", "T", ""},
        {"<><D>", "", ""},
        {"T><D>", "", ""},
        {"", "", ""},
        {"<" + u255 + "><" + u255 + ">", u255, u255},
        {"<" + u256 + "><D>", "", ""},
        {"<T><" + u256 + ">", "T", ""},
        {"<\xE6\x97\xA5><\xF0\x9F\x8E\x89>", "\xE6\x97\xA5", "\xF0\x9F\x8E\x89"},
    };
    for (const auto& [text, title, details] : cases) {
        std::string t, d;
        SplitVersionTitle(text, t, d);
        // The failure message shows at most 20 bytes, because some inputs are 500 bytes long.
        EXPECT_EQ(t, title) << text.substr(0, 20);
        EXPECT_EQ(d, details) << text.substr(0, 20);
    }
}

TEST(VersionTitle, ReleaseDateHyphens) {
    // Hyphens go after the fourth and sixth characters whatever the length. "201904" gives
    // "2019-04-", "" gives "--", and any extra digits stay in the day part.
    const std::pair<const char*, const char*> cases[] = {
        {"20190401", "2019-04-01"},     {"201904", "2019-04-"}, {"2019", "2019--"}, {"", "--"},
        {"2019040199", "2019-04-0199"},
    };
    for (const auto& [digits, date] : cases)
        EXPECT_EQ(FormatReleaseDate(digits), date) << digits;
}
