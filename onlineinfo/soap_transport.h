// Posting a SOAP 1.1 request over HTTP/1.0 (http or https, certificates checked).
#pragma once

#include <cstdint>
#include <string>

struct SoapPost {
    std::string endpoint;
    std::string soap_action; // without quotes
    std::string envelope;
    long timeout_seconds = 30;
};

// Returns 0 and the body of a 200 answer, or kErrCannotConnect, kErrCallTimeout or
// kErrCallFailed (any other failure, a status other than 200 among them).
int32_t PostSoapRequest(const SoapPost& post, std::string& answer);
