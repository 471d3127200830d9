// The exchange speaks https and checks the service's certificate: a loopback TLS service with
// a self-signed certificate sees the handshake start, and the call is refused.
#include "getsoftware_exchange.h"
#include "news_errors.h"
#include "news_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A certificate for 127.0.0.1 that no authority signed.
SSL_CTX* SelfSignedContext() {
    // An EC P-256 key signs its own certificate. Version value 2 means X.509 v3, and the
    // certificate is valid from now for one hour.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer equals the subject, so the certificate is self-signed and no trust store the
    // client uses can vouch for it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    // The context keeps its own references to the certificate and key, so the local ones can be
    // freed here.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}

struct TlsOutcome {
    // Stays -1 when no byte arrived within the wait.
    int first_byte = -1; // 0x16 opens a TLS handshake
    bool handshake_done = false;
};

} // namespace

TEST(Https, UntrustedCertificateIsRefused) {
    // Binding port 0 on loopback lets the kernel choose the port. getsockname then reads it back
    // for the endpoint.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    SSL_CTX* ctx = SelfSignedContext();
    ASSERT_NE(ctx, nullptr);

    TlsOutcome outcome;
    std::thread service([&] {
        pollfd p{listener, POLLIN, 0};
        // The service thread gives the client up to 10 seconds to connect and returns without
        // touching outcome if it never does.
        if (poll(&p, 1, 10000) <= 0) return;
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        unsigned char byte;
        pollfd q{fd, POLLIN, 0};
        // MSG_PEEK leaves the byte in the socket, so SSL_accept still sees the whole ClientHello.
        if (poll(&q, 1, 5000) > 0 && recv(fd, &byte, 1, MSG_PEEK) == 1) outcome.first_byte = byte;
        SSL* ssl = SSL_new(ctx);
        SSL_set_fd(ssl, fd);
        // SSL_accept fails when the client aborts after checking the certificate, so
        // handshake_done stays false.
        outcome.handshake_done = SSL_accept(ssl) == 1;
        SSL_free(ssl);
        close(fd);
    });

    NewsSettings settings;
    settings.endpoint =
        "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/orws/orws.asmx";
    settings.service_namespace = "http://news.test/orws/";
    MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", settings.keys);
    settings.timeout_seconds = 5;
    RecordingUi ui;
    std::vector<InfoItem> items;
    // The client reached the service and began TLS, so the failure is kErrCallFailed rather than
    // kErrCannotConnect.
    EXPECT_EQ(FetchInfoItems(settings, ui.Table(), "1", items, "3001", 0), kErrCallFailed);
    // Joining before reading outcome makes the thread's writes visible here. The listener and
    // context are freed only after the thread is done with them.
    service.join();
    close(listener);
    SSL_CTX_free(ctx);

    EXPECT_EQ(outcome.first_byte, 0x16) << "the client spoke TLS";
    EXPECT_FALSE(outcome.handshake_done) << "the client refused the certificate";
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{NewsMessage(kMsgCommunicationError, UserNewsLanguage())});
}
