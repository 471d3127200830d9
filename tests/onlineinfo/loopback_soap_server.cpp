#include "loopback_soap_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request that reaches 1 MiB without ending is given up.
constexpr size_t kMaxRequest = 1 << 20;

// Collects bytes until the head ends at the blank line, then until the body matches
// Content-Length. A head of 100 bytes with length 50 needs 154 bytes. Without the header the body
// is empty. A silent wait_ms or a close returns false.
bool ReadRequest(int fd, CapturedRequest& request, int wait_ms) {
    std::string data;
    size_t need = std::string::npos;
    char buf[4096];
    while (data.size() < kMaxRequest) {
        size_t end = data.find("\r\n\r\n");
        if (end != std::string::npos && need == std::string::npos) {
            request.head = data.substr(0, end);
            // Only this exact spelling and case of the header is read.
            size_t at = request.head.find("Content-Length: ");
            need =
                end + 4 + (at == std::string::npos ? 0 : std::stoul(request.head.substr(at + 16)));
        }
        if (need != std::string::npos && data.size() >= need) {
            request.body = data.substr(request.head.size() + 4, need - request.head.size() - 4);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0) return false;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        data.append(buf, n);
    }
    return false;
}

} // namespace

// Fails by throwing if the socket, bind, listen, port lookup or wake pipe cannot be set up.
LoopbackSoapServer::LoopbackSoapServer(std::vector<SoapReply> replies, int lifetime_ms)
    : replies_(std::move(replies)), lifetime_ms_(lifetime_ms) {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_fd_, 8) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || pipe(wake_) != 0)
        throw std::runtime_error("loopback server cannot listen");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LoopbackSoapServer::~LoopbackSoapServer() {
    (void)!write(wake_[1], "x", 1);
    thread_.join();
    // Descriptors are closed only after the join, so the thread never polls a closed one.
    close(listen_fd_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string LoopbackSoapServer::Endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/orws/orws.asmx";
}

// Returns a copy taken under the lock, since Answer appends from the server thread.
std::vector<CapturedRequest> LoopbackSoapServer::Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
}

void LoopbackSoapServer::Serve() {
    // steady_clock sets one deadline for all replies, and the remaining time is recomputed before
    // each accept.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifetime_ms_);
    for (const SoapReply& reply : replies_) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        until - std::chrono::steady_clock::now())
                                        .count());
        if (left <= 0) return;
        pollfd p[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A timeout, a poll error or a wake byte ends serving. Connections beyond the number of
        // replies are never accepted.
        if (poll(p, 2, left) <= 0 || (p[1].revents & POLLIN)) return;
        int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        Answer(fd, reply);
        close(fd);
    }
}

void LoopbackSoapServer::Answer(int fd, const SoapReply& reply) {
    CapturedRequest request;
    // The request is recorded before any delay, so a call that times out still appears in
    // Requests.
    if (!ReadRequest(fd, request, 5000)) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        requests_.push_back(request);
    }
    if (reply.delay_ms > 0) {
        // Waits, but gives up early when the client hangs up or the server ends.
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Data or a hangup from the client, or the wake pipe, ends the wait without sending a
        // reply.
        poll(p, 2, reply.delay_ms);
        if (p[0].revents || p[1].revents) return;
    }
    // Only 200 gets " OK"; any other status is sent with " Internal Server Error". Content-Length
    // lets the client find the end of the body.
    std::string answer = "HTTP/1.0 " + std::to_string(reply.status) +
                         (reply.status == 200 ? " OK" : " Internal Server Error") +
                         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
    (void)!send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
}

// Wraps inner in getSoftwareResponse with kTestNamespace as its namespace. The xsi prefix is
// declared so that tests can mark elements nil.
std::string SoapResponse(const std::string& inner) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
                       "<getSoftwareResponse xmlns=\"") +
           kTestNamespace + "\">" + inner + "</getSoftwareResponse></soap:Body></soap:Envelope>";
}

// A SOAP fault with no getSoftwareResponse; tests send it with status 500 or with the default 200.
std::string SoapFault() {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Server was unable to "
           "process request.</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}
