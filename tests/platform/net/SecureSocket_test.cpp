// wss:// against the real server with certificates made for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/net/SocketIOClient.h"
#include "support/NodeServer.h"
#include "support/Requirement.h"
#include "support/TempDir.h"

namespace platform::net {
namespace {

using namespace std::chrono_literals;
using testing_support::NodeServer;
using testing_support::PumpUntil;

// Each test gets its own temporary directory, where openssl writes a key and a certificate that
// the server then loads through Cert() and Key(). Because the certificates sign themselves, the
// same Cert() file also serves as the client's caFile when a test wants them trusted.
class SecureSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUIBBLE_REQUIRE_TELEMETRY_SERVER();
        dir_ = testing_support::MakeTempDir("quibble-tls-");
        Log::SetEcho(false);
        MainThread::Clear();
    }
    void TearDown() override {
        // Draining comes before the echo is switched back on, so whatever the queued work logs
        // stays out of the test output.
        MainThread::Drain();
        Log::SetEcho(true);
        std::filesystem::remove_all(dir_);
    }

    // A self-signed certificate for the names given, e.g. "DNS:localhost,IP:127.0.0.1".
    bool MakeCert(const std::string& cn, const std::string& san) {
        // -x509 makes req write a finished self-signed certificate instead of a signing request,
        // and -nodes leaves the key without a passphrase, so nothing has to be typed when the
        // server loads it.
        std::string cmd =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
            "-nodes -days 1 -subj /CN=" +
            cn + " -addext subjectAltName=" + san + " -keyout " + Key() + " -out " + Cert() +
            " >/dev/null 2>&1";
        // The shell's status is non-zero both when openssl is missing and when it refuses an
        // option, so callers treat the two alike.
        return std::system(cmd.c_str()) == 0;
    }
    std::string Cert() const { return (dir_ / "cert.pem").string(); }
    std::string Key() const { return (dir_ / "key.pem").string(); }

    std::filesystem::path dir_;
};

TEST_F(SecureSocketTest, VerifiesTheCertificateAndTheHostName) {
    QUIBBLE_REQUIRE("the openssl command", MakeCert("localhost", "DNS:localhost,IP:127.0.0.1")
                                               ? ""
                                               : "it did not make a certificate");
    NodeServer server;
    // The server is started with port 0 and the real one is read back with Port(), so the URLs
    // have to be built after the start.
    ASSERT_TRUE(server.StartTelemetry(0, {"--cert", Cert(), "--key", Key()}));
    std::string port = std::to_string(server.Port());

    struct Case {
        std::string url;
        bool trustCert;
        bool connects;
        const char* servername;  // the SNI the server saw, "" for none
    };
    // All rows share one server and one certificate. The second reaches it by address: SNI carries
    // host names and no IP literals, hence the empty servername. The third leaves out the caFile,
    // so the self-signed certificate has nothing to vouch for it.
    const Case cases[] = {
        {"wss://localhost:" + port + "/socket.io/", true, true, "localhost"},
        {"https://127.0.0.1:" + port + "/socket.io/", true, true, ""},
        {"wss://localhost:" + port + "/socket.io/", false, false, "localhost"},
    };
    for (const auto& c : cases) {
        // The server's lines pile up over the cases. This count is handed to WaitFor below so that
        // a "tls" line from an earlier case does not answer for this one.
        size_t before = server.Lines().size();
        SocketOptions o;
        o.url = c.url;
        o.timeout = 3000;
        // Without retries a refused case ends after its single attempt.
        o.reconnection = false;
        if (c.trustCert) {
            o.caFile = Cert();
        }
        SocketIOClient client(o);
        bool connected = false;
        std::string error;
        client.OnConnect([&] { connected = true; });
        client.OnError([&](const std::string& m) { error = m; });
        client.Connect();
        // Waiting for either outcome lets a wrong one fail at once in the next check, with the
        // error text, instead of running out the 5 s.
        ASSERT_TRUE(PumpUntil([&] { return connected || !error.empty(); }, 5s)) << c.url;
        EXPECT_EQ(connected, c.connects) << c.url << ": " << error;
        if (!c.connects) {
            EXPECT_NE(error.find("tls failed"), std::string::npos) << error;
            // OpenSSL 1.1 writes "self signed", 3.x "self-signed".
            EXPECT_NE(error.find("self"), std::string::npos) << error;
            // Two searches leave out the character between "self" and "signed", so both spellings
            // match. The closing parenthesis ties the match to the end of the quoted reason.
            EXPECT_NE(error.find("signed certificate)"), std::string::npos) << error;
        }
        // The line arrives separately from the client's own events, so it is waited for. For a
        // refused case the result is not looked at.
        auto tls =
            server.WaitFor([](const Json& j) { return j.value("type", "") == "tls"; }, 1s, before);
        if (c.connects) {
            ASSERT_TRUE(tls) << c.url;
            // A null servername is turned into an empty string first, since reading null as a
            // string would throw.
            EXPECT_EQ((*tls)["servername"].is_null() ? "" : (*tls)["servername"].get<std::string>(),
                      c.servername)
                << c.url;
        }
    }
}

TEST_F(SecureSocketTest, RefusesACertificateForAnotherHost) {
    QUIBBLE_REQUIRE("the openssl command", MakeCert("elsewhere.example", "DNS:elsewhere.example")
                                               ? ""
                                               : "it did not make a certificate");
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry(0, {"--cert", Cert(), "--key", Key()}));
    SocketOptions o;
    o.url = "wss://127.0.0.1:" + std::to_string(server.Port()) + "/socket.io/";
    o.caFile = Cert();  // trusted, but not for this name
    o.reconnection = false;
    SocketIOClient client(o);
    bool connected = false;
    std::string error;
    client.OnConnect([&] { connected = true; });
    client.OnError([&](const std::string& m) { error = m; });
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return connected || !error.empty(); }, 5s));
    EXPECT_FALSE(connected);
    EXPECT_NE(error.find("tls failed"), std::string::npos) << error;
    EXPECT_NE(error.find("(the certificate is not for 127.0.0.1)"), std::string::npos) << error;
}

TEST_F(SecureSocketTest, SaysWhenTheCertificateHasExpired) {
    // A trusted certificate valid for one day in 2020, signed by itself through `openssl ca`
    // (req cannot back-date).
    std::ofstream(dir_ / "ca.cnf") << "[ca]\ndefault_ca = d\n[d]\ndatabase = index.txt\n"
                                      "new_certs_dir = .\nserial = serial\ndefault_md = sha256\n"
                                      "policy = p\ncopy_extensions = copy\n[p]\n"
                                      "commonName = supplied\n";
    // The ca command needs its database file to exist, and an empty one means nothing has been
    // issued yet. These streams are temporaries that close at the end of their statement, so the
    // files are complete before openssl runs.
    std::ofstream(dir_ / "index.txt");
    std::ofstream(dir_ / "serial") << "01\n";
    // The cd makes the relative paths in ca.cnf resolve and puts key.pem and cert.pem where Key()
    // and Cert() look. copy_extensions in that config carries the subjectAltName from the request
    // into the certificate.
    std::string cmd =
        "cd " + dir_.string() +
        " && openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-subj /CN=localhost -addext subjectAltName=DNS:localhost -keyout key.pem -out req.pem "
        "&& openssl ca -batch -config ca.cnf -selfsign -keyfile key.pem -in req.pem "
        "-out cert.pem -startdate 20200101000000Z -enddate 20200102000000Z";
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "the openssl command is not available";
    }
    NodeServer server;
    ASSERT_TRUE(server.StartTelemetry(0, {"--cert", Cert(), "--key", Key()}));
    SocketOptions o;
    o.url = "wss://localhost:" + std::to_string(server.Port()) + "/socket.io/";
    o.caFile = Cert();
    o.reconnection = false;
    SocketIOClient client(o);
    std::string error;
    // There is no connect handler: if the expired certificate were accepted, error would stay
    // empty and the wait below would fail.
    client.OnError([&](const std::string& m) { error = m; });
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return !error.empty(); }, 5s));
    // The name matches and the caFile trusts the certificate, which leaves the dates as the reason
    // for refusal.
    EXPECT_NE(error.find("certificate verify failed (certificate has expired)"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace platform::net
