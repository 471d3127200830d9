/*
 * Posts one SOAP envelope with libcurl's easy interface and maps the outcome to the news program's
 * error codes. Collect gathers the body into the caller's string, up to a cap. CodeOf sorts
 * transport failures into timeout, no connection or general failure. The handle and header list
 * live for one call only and are freed before any return after their creation.
 */
#include "soap_transport.h"

#include "news_errors.h"

#include <curl/curl.h>

namespace {

constexpr size_t kMaxAnswer = 8u << 20;

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<std::string*>(user);
    size_t n = size * count;
    // Taking fewer bytes than offered makes libcurl end the transfer with a write error, which
    // CodeOf maps to kErrCallFailed. The cap is 8 MiB.
    if (answer->size() + n > kMaxAnswer) return 0; // ends the transfer as a failure
    answer->append(data, n);
    return n;
}

int32_t CodeOf(CURLcode rc) {
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
        return kErrCallTimeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return kErrCannotConnect;
    default:
        return kErrCallFailed;
    }
}

} // namespace

int32_t PostSoapRequest(const SoapPost& post, std::string& answer) {
    answer.clear();
    CURL* curl = curl_easy_init();
    if (!curl) return kErrCallFailed;
    curl_slist* headers = nullptr;
    // soap_action arrives without quotes; SOAP 1.1 sends the action quoted.
    std::string action = "SOAPAction: \"" + post.soap_action + "\"";
    // "Accept:" and "Expect:" with no value remove libcurl's default headers of those names.
    // curl_slist_append copies each string, so action's buffer need not outlive the list.
    for (const char* h :
         {"Content-Type: text/xml; charset=utf-8", action.c_str(), "Accept:", "Expect:"})
        headers = curl_slist_append(headers, h);
    curl_easy_setopt(curl, CURLOPT_URL, post.endpoint.c_str());
    // The endpoint comes from settings, so only http and https are allowed here, redirects
    // included.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "VCSoapClient");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS. The envelope stays alive through curl_easy_perform because
    // post is held for the whole call.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post.envelope.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(post.envelope.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, post.timeout_seconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, post.timeout_seconds);
    // NOSIGNAL lets the timeouts work without signals, which matters outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // The status is read before cleanup. It is consulted only when the transfer itself succeeded.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) return CodeOf(rc);
    // A non-200 answer, such as a SOAP fault, still leaves its body in answer but returns failure.
    return status == 200 ? kNewsOk : kErrCallFailed;
}
