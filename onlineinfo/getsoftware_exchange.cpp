/*
 * Performs the getSoftware call. Each request value is encrypted and placed, XML-escaped, into a
 * SOAP envelope that the transport posts. The reply is parsed with pugixml into arrays of optional
 * strings, which are read index by index into InfoItem entries: each field is decrypted, the title
 * split and the date hyphenated. FetchInfoItems runs these steps in order and uses the notify flag
 * to decide which problems reach the user through the NewsUi callback.
 */
#include "getsoftware_exchange.h"

#include "news_errors.h"
#include "news_messages.h"
#include "news_text.h"
#include "soap_transport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace {

constexpr size_t kMaxTitlePart = 255;

// Escapes the four characters that would end element text or the double-quoted namespace
// attribute. Apostrophes are left as they are, since every value sits in double quotes.
std::string EscapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Drops any namespace prefix, so "soap:Body" and "Body" match alike.
const char* LocalName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node Child(const pugi::xml_node& parent, const char* local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(LocalName(c), local) == 0) return c;
    return {};
}

// Any attribute whose local name is nil counts, whatever its prefix. Only the values "true" and
// "1" mark the node as nil.
bool IsNil(const pugi::xml_node& node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* colon = std::strchr(a.name(), ':');
        if (std::strcmp(colon ? colon + 1 : a.name(), "nil") == 0)
            return std::strcmp(a.value(), "true") == 0 || std::strcmp(a.value(), "1") == 0;
    }
    return false;
}

std::optional<std::string> ValueOf(const pugi::xml_node& node) {
    if (!node || IsNil(node)) return std::nullopt;
    return std::string(node.text().get());
}

std::vector<std::optional<std::string>> ArrayOf(const pugi::xml_node& node) {
    std::vector<std::optional<std::string>> items;
    // An absent or nil array yields no entries, which MakeInfoItems reads as every index missing.
    if (!node || IsNil(node)) return items;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) items.push_back(ValueOf(c));
    return items;
}

// Decrypts the value at `index`, or leaves the field empty when there is none.
int32_t DecryptAt(const std::vector<std::optional<std::string>>& values, size_t index,
                  const CipherKeys& keys, std::string& out) {
    out.clear();
    if (index >= values.size() || !values[index]) return kNewsOk;
    return DecryptResult(keys, *values[index], out);
}

// The text from `from` up to the next ">", when it holds 1 to 255 characters.
bool TakePart(const std::u16string& text, size_t from, std::u16string& part, size_t& end) {
    // For "<Title>" read from 1, end is 6 and the part is "Title". An empty part or one over 255
    // units fails.
    end = text.find(u'>', from);
    if (end == std::u16string::npos || end == from || end - from > kMaxTitlePart) return false;
    part = text.substr(from, end - from);
    return true;
}

void ShowMessage(const NewsUi& ui, const std::string& text) {
    ui.show_message(ui.context, text);
}

// Encrypts the three values in order and stops at the first failure, before anything is posted.
// The locale is always "en".
int32_t CallService(const NewsSettings& settings, const std::string& version,
                    const std::string& product, std::string& answer) {
    std::string product_no, product_ver, locale_id;
    int32_t err = EncryptParameter(settings.keys, product, product_no);
    if (err == kNewsOk) err = EncryptParameter(settings.keys, version, product_ver);
    if (err == kNewsOk) err = EncryptParameter(settings.keys, "en", locale_id);
    if (err != kNewsOk) return err;
    SoapPost post;
    post.endpoint = settings.endpoint;
    post.soap_action = settings.service_namespace + "getSoftware";
    post.envelope =
        BuildGetSoftwareEnvelope(settings.service_namespace, product_no, product_ver, locale_id);
    post.timeout_seconds = settings.timeout_seconds;
    return PostSoapRequest(post, answer);
}

} // namespace

std::string BuildGetSoftwareEnvelope(const std::string& service_namespace,
                                     const std::string& product_no, const std::string& product_ver,
                                     const std::string& locale_id) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
           "<soap:Body><getSoftware xmlns=\"" +
           EscapeXml(service_namespace) + "\"><productNo>" + EscapeXml(product_no) +
           "</productNo><productVer>" + EscapeXml(product_ver) + "</productVer><localeID>" +
           EscapeXml(locale_id) + "</localeID></getSoftware></soap:Body></soap:Envelope>";
}

int32_t ReadGetSoftwareAnswer(const std::string& xml, GetSoftwareAnswer& answer) {
    // The answer is reset first, so a failed read leaves no values from a previous call.
    answer = GetSoftwareAnswer{};
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default)) return kErrCallFailed;
    pugi::xml_node envelope = doc.document_element();
    if (std::strcmp(LocalName(envelope), "Envelope") != 0) return kErrCallFailed;
    pugi::xml_node body = Child(envelope, "Body");
    if (!body || Child(body, "Fault")) return kErrCallFailed;
    pugi::xml_node response = Child(body, "getSoftwareResponse");
    if (!response) return kErrCallFailed;
    answer.version_title = ArrayOf(Child(response, "versionTitle"));
    answer.info_url = ArrayOf(Child(response, "infoUrl"));
    answer.updata_size = ArrayOf(Child(response, "updataSize"));
    pugi::xml_node error_id = Child(response, "errorID");
    // Only the presence of a non-nil errorID matters; its value is never read.
    answer.error_id_present = error_id && !IsNil(error_id);
    answer.error_msg = ValueOf(Child(response, "errorMsg"));
    return kNewsOk;
}

void SplitVersionTitle(const std::string& text, std::string& title, std::string& details) {
    title.clear();
    details.clear();
    std::u16string units, part;
    // Works in UTF-16, so the 255 limit counts code units. Text that does not start with "<"
    // leaves both parts empty.
    if (!Utf8ToUtf16(text, units) || units.empty() || units[0] != u'<') return;
    size_t end;
    if (!TakePart(units, 1, part, end)) return;
    title = Utf16ToUtf8(part);
    // Details need a "<" right after the first ">". The variable end is reused, so the second
    // TakePart moves it to the closing ">" of the details.
    if (end + 1 < units.size() && units[end + 1] == u'<' && TakePart(units, end + 2, part, end))
        details = Utf16ToUtf8(part);
}

std::string FormatReleaseDate(const std::string& digits) {
    std::u16string units;
    if (!Utf8ToUtf16(digits, units)) return digits;
    // For "20190401" the first insert gives "2019-0401" and the second, at 7, gives "2019-04-01".
    // For "201" both hyphens land at the end: "201--".
    units.insert(std::min<size_t>(4, units.size()), 1, u'-');
    units.insert(std::min<size_t>(7, units.size()), 1, u'-');
    return Utf16ToUtf8(units);
}

int32_t MakeInfoItems(const GetSoftwareAnswer& answer, const CipherKeys& keys,
                      std::vector<InfoItem>& items) {
    items.clear();
    // Only version_title sets the item count, so extra entries in the other arrays are ignored.
    for (size_t i = 0; i < answer.version_title.size(); ++i) {
        InfoItem item;
        std::string text;
        int32_t err = DecryptAt(answer.version_title, i, keys, text);
        if (err == kNewsOk) SplitVersionTitle(text, item.title, item.details);
        if (err == kNewsOk) err = DecryptAt(answer.info_url, i, keys, item.url);
        if (err == kNewsOk) err = DecryptAt(answer.updata_size, i, keys, text);
        if (err != kNewsOk) return err;
        // DecryptAt left text empty for a missing size. Without this check, FormatReleaseDate
        // would turn that empty text into "--".
        if (i < answer.updata_size.size() && answer.updata_size[i])
            item.release_date = FormatReleaseDate(text);
        items.push_back(std::move(item));
    }
    return kNewsOk;
}

int32_t FetchInfoItems(const NewsSettings& settings, const NewsUi& ui, const std::string& version,
                       std::vector<InfoItem>& items, const std::string& product, int32_t notify) {
    items.clear();
    // A settings problem stops the call before any request is sent. The problem text goes to
    // stderr in both modes.
    if (!settings.problem.empty()) {
        std::fprintf(stderr, "Heraldix: %s\n", settings.problem.c_str());
        if (!notify) ShowMessage(ui, NewsSettingsMessage(settings, UserNewsLanguage()));
        return kErrBadConfiguration;
    }
    std::string xml;
    GetSoftwareAnswer answer;
    int32_t err = CallService(settings, version, product, xml);
    if (err == kNewsOk) err = ReadGetSoftwareAnswer(xml, answer);
    if (err != kNewsOk) {
        // Transport codes and kErrCallFailed, which parse failures also return, show the
        // communication error. Other codes, such as cipher failures, return without a message.
        bool sent = err == kErrCallFailed || err == kErrCallTimeout || err == kErrCannotConnect;
        if (sent && !notify)
            ShowMessage(ui, NewsMessage(kMsgCommunicationError, UserNewsLanguage()));
        return err;
    }
    if (answer.error_id_present) {
        // In notify mode, an error reported by the service ends quietly as success with no items.
        if (notify) return kNewsOk;
        std::string text;
        // A missing or nil errorMsg becomes empty text, which DecryptResult refuses. In that case
        // no message is shown and that code is returned.
        err = DecryptResult(settings.keys, answer.error_msg.value_or(""), text);
        if (err != kNewsOk) return err;
        ShowMessage(ui, text);
        return kErrServiceReported;
    }
    return MakeInfoItems(answer, settings.keys, items);
}
