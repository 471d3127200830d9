// A SOAP service on the loopback interface for tests: answers a fixed list of requests,
// one per connection, and stops after the last one or after its time is up.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SoapReply {
    std::string body;
    int status = 200;
    int delay_ms = 0; // before answering
};

struct CapturedRequest {
    std::string head; // request line and headers
    std::string body;
};

class LoopbackSoapServer {
  public:
    LoopbackSoapServer(std::vector<SoapReply> replies, int lifetime_ms = 10000);
    ~LoopbackSoapServer();

    std::string Endpoint() const;
    std::vector<CapturedRequest> Requests();

  private:
    void Serve();
    void Answer(int fd, const SoapReply& reply);

    std::vector<SoapReply> replies_;
    int lifetime_ms_;
    int listen_fd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex lock_;
    std::vector<CapturedRequest> requests_;
    std::thread thread_;
};

// A service namespace for tests and a getSoftwareResponse envelope around `inner`.
inline const char* kTestNamespace = "http://news.test/orws/";
std::string SoapResponse(const std::string& inner);
std::string SoapFault();
