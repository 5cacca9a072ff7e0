/*
 * Exercises ICSFeedDownload::download against a LoopbackHttpServer. The fixture points
 * settings.loopbackBase at that server, so fixture downloads are sent to it with the address's
 * path and query. The fetch helpers queue an answer, block on the download coroutine with
 * QCoro::waitFor and return the ICSResult. Tests compare that result, or its sentence, with
 * ICSSubscriptionError values. FixedReachability gives download a fixed answer to isOffline and
 * counts the calls, so a failed connection can be checked as offline or unreachable.
 */
#include "app/calendar/ICSFeedDownload.h"
#include "platform/system/NetworkReachability.h"
#include "support/app/EventWaiting.h"
#include "support/app/IsolatedRun.h"
#include "support/app/LoopbackHttpServer.h"

#include <QCoroTask>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace pondrel;
using namespace std::chrono_literals;
using pondrel::testing::LoopbackHttpServer;

namespace {

const std::string kFeed = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";

// A feed of exactly `size` bytes.
std::string feedOfSize(std::size_t size) {
  std::string body = kFeed;
  // resize only pads with 'x' here, so the body still begins with the calendar lines; a size below
  // kFeed.size() would cut them off instead.
  body.resize(size, 'x');
  return body;
}

// The parse result is dereferenced without a check, so every link passed in must parse.
Url address(std::string_view text) { return *Url::parse(text); }

// Answers isOffline with the value given at construction. The offline tests expect asked to be
// exactly one per failed download.
class FixedReachability final : public NetworkReachability {
public:
  explicit FixedReachability(bool offline) : offline_(offline) {}
  bool isOffline() override {
    ++asked;
    return offline_;
  }
  int asked = 0;

private:
  bool offline_;
};

constexpr const char* kOffline = "Could not download the calendar. You are offline.";
constexpr const char* kUnreachable = "Could not download the calendar. The server could not be reached.";

class ICSFeedDownloadTest : public ::testing::Test {
protected:
  // Every fixture fetch thus goes to the local server, whatever host its address names.
  ICSFeedDownloadTest() { settings.loopbackBase = server.baseURL(); }

  ICSResult<std::string> fetch(std::string_view link = "https://Example.com/Cal.ics") {
    return QCoro::waitFor(ICSFeedDownload::download(address(link), settings));
  }
  ICSResult<std::string> fetch(LoopbackHttpServer::Response answer) {
    server.enqueue(std::move(answer));
    return fetch();
  }

  LoopbackHttpServer server;
  ICSFeedDownload::Settings settings;
};

}  // namespace

TEST_F(ICSFeedDownloadTest, AsksForACalendarAtTheAddressPathAndQuery) {
  auto result = fetch(LoopbackHttpServer::Response{200, kFeed, "text/calendar"});

  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), kFeed);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].target, "/Cal.ics");
  // Header names are looked up in lower case, and no cookie may be sent with the request.
  EXPECT_EQ(server.requests()[0].headers.at("accept"), "text/calendar, text/plain, */*");
  EXPECT_EQ(server.requests()[0].headers.count("cookie"), 0u);

  server.enqueue({200, kFeed, "text/calendar"});
  ASSERT_TRUE(fetch("https://example.com/Team%20Cal/basic.ics?token=AbC&x=1#part").ok());
  // The fragment is dropped. The percent escape, the query and the letter case of the path reach
  // the server unchanged.
  EXPECT_EQ(server.requests()[1].target, "/Team%20Cal/basic.ics?token=AbC&x=1");
}

TEST_F(ICSFeedDownloadTest, ChecksTheAnswer) {
  // These bytes are Latin-1, not valid UTF-8; the expected result holds the same letters encoded
  // as UTF-8.
  const std::string latin1 = "BEGIN:VCALENDAR\r\nSUMMARY:R\xE9union \xE0 Z\xFCrich\r\nEND:VCALENDAR\r\n";
  struct Case {
    const char* name;
    LoopbackHttpServer::Response answer;
    ICSResult<std::string> expected;
  } cases[] = {
      {"calendar", {200, kFeed, "text/calendar"}, kFeed},
      {"lower-case start",
       {200, "begin:vcalendar\nend:vcalendar\n", "text/plain"},
       std::string("begin:vcalendar\nend:vcalendar\n")},
      {"Latin-1",
       {200, latin1, "text/calendar"},
       std::string("BEGIN:VCALENDAR\r\nSUMMARY:R\u00E9union \u00E0 Z\u00FCrich\r\nEND:VCALENDAR\r\n")},
      {"HTML page",
       {200, "<!doctype html><html><body>Sign in</body></html>", "text/html"},
       ICSSubscriptionError::notACalendar()},
      {"empty body", {200, "", "text/calendar"}, ICSSubscriptionError::notACalendar()},
      {"not found", {404, kFeed, "text/calendar"}, ICSSubscriptionError::serverAnswered(404)},
      {"server error", {500, "oops", "text/plain"}, ICSSubscriptionError::serverAnswered(500)},
      {"no content", {204, "", "text/plain"}, ICSSubscriptionError::notACalendar()},
  };
  // Worked cases: the 404 answer carries a calendar yet still gives serverAnswered(404), and a 204
  // with no body gives notACalendar rather than a status error.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fetch(c.answer), c.expected);
  }
}

TEST_F(ICSFeedDownloadTest, NamesTheStatusInTheMessage) {
  auto result = fetch(LoopbackHttpServer::Response{404, "gone", "text/plain"});

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "Could not download the calendar. The server answered with code 404.");
}

TEST_F(ICSFeedDownloadTest, TakesAtMostTenMegabytesWithOrWithoutALength) {
  for (bool sendsLength : {true, false}) {
    SCOPED_TRACE(sendsLength ? "with Content-Length" : "ended by closing");
    std::string largest = feedOfSize(ICSFeedDownload::kMaxBytes);
    // The fourth Response field chooses whether a Content-Length is sent or the body ends when the
    // server closes the connection.
    auto accepted = fetch(LoopbackHttpServer::Response{200, largest, "text/calendar", sendsLength});
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted.value().size(), ICSFeedDownload::kMaxBytes);

    auto refused = fetch(LoopbackHttpServer::Response{200, largest + "x", "text/calendar", sendsLength});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), ICSSubscriptionError::tooLarge());
    EXPECT_EQ(refused.error().message(), "Could not download the calendar. The calendar file is larger than 10 MB.");
  }
}

TEST_F(ICSFeedDownloadTest, StopsReceivingAsSoonAsTheBodyIsTooLarge) {
  // The body never ends, so only stopping at the limit answers before the long time-out.
  settings.idleTimeout = settings.wholeTimeout = 600s;
  // Only one byte beyond kMaxBytes is sent before the server goes quiet, so tooLarge must come
  // from counting bytes as they arrive.
  LoopbackHttpServer::Response endless{200, feedOfSize(ICSFeedDownload::kMaxBytes + 1), "text/calendar", false, false};

  EXPECT_EQ(fetch(endless), ICSSubscriptionError::tooLarge());
}

TEST_F(ICSFeedDownloadTest, GivesUpOnASilentServer) {
  // A silent server records the request but sends no answer, so only a time-out ends the download.
  server.setSilent(true);
  struct Case {
    const char* name;
    std::chrono::milliseconds idle;
    std::chrono::milliseconds whole;
  } cases[] = {{"idle", 50ms, 60s}, {"whole", 30s, 50ms}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.idleTimeout = c.idle;
    settings.wholeTimeout = c.whole;
    auto result = fetch();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), "Could not download the calendar. The server took too long to answer.");
  }
}

TEST_F(ICSFeedDownloadTest, ReportsAServerThatCannotBeReached) {
  // Taking the base URL of a server and then destroying it leaves an address where nothing
  // listens, so connecting fails.
  auto closed = std::make_unique<LoopbackHttpServer>();
  settings.loopbackBase = closed->baseURL();
  closed.reset();

  auto result = fetch();

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), kUnreachable);
}

TEST_F(ICSFeedDownloadTest, ACertificateThatCannotBeVerifiedHasItsOwnSentence) {
  if (!QSslSocket::supportsSsl())
    GTEST_SKIP() << "no TLS backend";
  // A missing file reads as an empty array, which the null checks on the certificate and key below
  // turn into a failure.
  auto read = [](const char* name) {
    QFile file(QStringLiteral(PONDREL_TEST_DATA "/tls/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  // A self-signed certificate made out to 127.0.0.1: right host, but signed by nobody trusted.
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(QSslCertificate(read("self-signed-cert.pem")));
  tls.setPrivateKey(QSslKey(read("self-signed-key.pem"), QSsl::Rsa));
  ASSERT_FALSE(tls.localCertificate().isNull());
  ASSERT_FALSE(tls.privateKey().isNull());
  // This local QSslServer hides the fixture's server member; settings.loopbackBase is pointed at
  // it below.
  QSslServer server;
  server.setSslConfiguration(tls);
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // Reachability says online, so the TLS failure cannot be mistaken for being offline.
  FixedReachability online(false);
  settings.reachability = &online;
  settings.loopbackBase = "https://127.0.0.1:" + std::to_string(server.serverPort());

  auto result = fetch();

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), ICSSubscriptionError::certificateNotVerified());
  EXPECT_EQ(result.error().message(),
            "Could not download the calendar. The server's certificate could not be verified.");
}

TEST_F(ICSFeedDownloadTest, AFailedConnectionReadsAsOfflineOnlyWhenTheComputerIsOffline) {
  auto closed = std::make_unique<LoopbackHttpServer>();
  settings.loopbackBase = closed->baseURL();
  closed.reset();
  for (bool offline : {true, false}) {
    FixedReachability reachability(offline);
    settings.reachability = &reachability;

    auto result = fetch();

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), offline ? kOffline : kUnreachable);
    EXPECT_EQ(reachability.asked, 1);
  }
}

TEST_F(ICSFeedDownloadTest, AConnectionDroppedDuringTheAnswerIsOffline) {
  FixedReachability online(false);
  settings.reachability = &online;
  LoopbackHttpServer::Response dropped{200, kFeed, "text/calendar"};
  // The connection ends before the whole answer arrives. Even with reachability saying online,
  // this reads as offline, unlike a refused connection.
  dropped.missingBytes = 1000;

  auto result = fetch(dropped);

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), kOffline);
}

TEST(ICSFeedDownloadWithoutNetwork, ReadsAsOfflineInANamespaceWithoutInterfaces) {
  QString reason;
  // runWithoutNetwork runs the named test in a network namespace without interfaces. When that is
  // not possible it returns nothing and fills reason, and this test is skipped.
  auto run = pondrel::testing::runWithoutNetwork(
      QStringLiteral("ICSFeedDownloadWithoutNetwork.DownloadInsideTheNamespace"), reason);
  if (!run)
    GTEST_SKIP() << reason.toStdString();
  EXPECT_EQ(run->exitCode, 0) << run->output.toStdString();
  // A skipped inner test would also exit with 0, so the output must show one passed test as well.
  EXPECT_TRUE(run->output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run->output.toStdString();
}

TEST(ICSFeedDownloadWithoutNetwork, DownloadInsideTheNamespace) {
  PONDREL_REQUIRE_ISOLATED();
  // The production path: an https address, the computer's own reachability.
  auto result = QCoro::waitFor(ICSFeedDownload::download(address("https://calendar.example.com/team.ics")));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), kOffline);
}

TEST_F(ICSFeedDownloadTest, FetchesOnlyHttpsAddressesOrTheLoopbackOfATest) {
  ICSFeedDownload::Settings production;
  for (const char* link : {"http://example.com/cal.ics", "ftp://example.com/cal.ics", "webcal://example.com/cal.ics",
                           "https:///cal.ics"}) {
    SCOPED_TRACE(link);
    // Without loopbackBase, only https with a host is accepted: http, ftp, webcal and an https
    // link with an empty host all give badLink.
    EXPECT_EQ(QCoro::waitFor(ICSFeedDownload::download(address(link), production)), ICSSubscriptionError::badLink());
  }

  ICSFeedDownload::Settings elsewhere;
  elsewhere.loopbackBase = "http://example.com:8080";
  // A loopbackBase that is not a loopback address does not make other https links fetchable.
  EXPECT_EQ(QCoro::waitFor(ICSFeedDownload::download(address("https://a.example/cal.ics"), elsewhere)),
            ICSSubscriptionError::badLink());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ICSFeedDownloadTest, StopsWhenItsOwnerGoesAway) {
  server.setSilent(true);
  auto owner = std::make_unique<QObject>();
  auto task = ICSFeedDownload::download(address("https://example.com/cal.ics"), settings, owner.get());
  // Waiting until the request has arrived makes sure the owner is destroyed while the download is
  // in flight, not before it started.
  ASSERT_TRUE(pondrel::testing::processEventsUntil([&] { return !server.requests().empty(); }));

  owner.reset();

  // Destroying the owner ends the task, which reports unreachable rather than waiting on the
  // silent server.
  EXPECT_EQ(QCoro::waitFor(std::move(task)), ICSSubscriptionError::unreachable());
}

TEST(ICSFeedText, ReadsUtf8OrLatin1AndLooksForTheCalendar) {
  // Valid UTF-8 is returned unchanged, and the marker may stand anywhere in the text.
  EXPECT_EQ(ICSFeedDownload::feedText("x BEGIN:VCALENDAR \xC3\xA9").value(), "x BEGIN:VCALENDAR \xC3\xA9");
  // Invalid UTF-8 is read as Latin-1, so byte FF becomes C3 BF, and the marker is matched without
  // regard to case.
  EXPECT_EQ(ICSFeedDownload::feedText("Begin:VCalendar\xFF").value(), "Begin:VCalendar\xC3\xBF");
  EXPECT_EQ(ICSFeedDownload::feedText("BEGIN:VEVENT"), ICSSubscriptionError::notACalendar());
  // The marker must be exact: a space after the colon is not a calendar, and neither is an event
  // block on its own.
  EXPECT_EQ(ICSFeedDownload::feedText("BEGIN: VCALENDAR"), ICSSubscriptionError::notACalendar());
}
