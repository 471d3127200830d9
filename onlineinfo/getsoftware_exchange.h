// The getSoftware exchange with the news service: request envelope, answer reading and the
// news items made from it.
#pragma once

#include "field_cipher.h"
#include "news_settings.h"
#include "news_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parts of the answer the program reads; a nil or absent value is nullopt.
struct GetSoftwareAnswer {
    std::vector<std::optional<std::string>> version_title;
    std::vector<std::optional<std::string>> info_url;
    std::vector<std::optional<std::string>> updata_size;
    bool error_id_present = false;
    std::optional<std::string> error_msg;
};

// The SOAP 1.1 envelope of a getSoftware call with the three (encrypted) values.
std::string BuildGetSoftwareEnvelope(const std::string& service_namespace,
                                     const std::string& product_no, const std::string& product_ver,
                                     const std::string& locale_id);

// Reads a getSoftware answer. Elements are matched by local name; the items inside a string
// array may have any name. kErrCallFailed for malformed XML, a SOAP fault or an envelope
// without a getSoftwareResponse.
int32_t ReadGetSoftwareAnswer(const std::string& xml, GetSoftwareAnswer& answer);

// Splits a decrypted versionTitle, "<title><details>", into its parts (each 1 to 255
// characters without ">"); parts that do not match stay empty.
void SplitVersionTitle(const std::string& text, std::string& title, std::string& details);
// "20190401" becomes "2019-04-01"; in shorter text the hyphens go at most to its end.
std::string FormatReleaseDate(const std::string& digits);

// The current items from an answer without an error; a value missing at an index (array too
// short, or nil) gives an empty field. The first field that cannot be decrypted ends the
// reading with its code.
int32_t MakeInfoItems(const GetSoftwareAnswer& answer, const CipherKeys& keys,
                      std::vector<InfoItem>& items);

// The whole exchange: 0 with the current items, or a code. Messages as the mode demands:
// the communication error, the service's error text and what is wrong with the settings
// (kErrBadConfiguration, nothing sent) only outside notify mode.
int32_t FetchInfoItems(const NewsSettings& settings, const NewsUi& ui, const std::string& version,
                       std::vector<InfoItem>& items, const std::string& product, int32_t notify);
