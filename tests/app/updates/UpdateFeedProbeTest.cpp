/*
 * Tests UpdateFeedProbe, which runs one feed check and reports it as text and an exit status. The
 * status is 0 for an update, 1 for none, and 2 for a failed check or a build that cannot check.
 * Each probe gets its own QNetworkAccessManager and output stream. The fixture's single
 * LoopbackHttpServer answers through a handler replaced for each case. Output begins with a line
 * naming the app version and feed address, unless the settings stop the probe before it asks.
 */
#include "app/updates/UpdateFeedProbe.h"

#include "support/app/LoopbackHttpServer.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sstream>

namespace pondrel {
namespace {

using namespace std::chrono_literals;

// status stays -1 only until run returns.
struct ProbeResult {
  int status = -1;
  std::string output;
};

// Settings are taken by value and moved into the probe; timeout bounds the wait for an answer.
ProbeResult probe(UpdateFeedSettings settings, std::chrono::milliseconds timeout = 10s) {
  QNetworkAccessManager network;
  std::ostringstream out;
  ProbeResult result;
  result.status = UpdateFeedProbe(std::move(settings), &network, timeout).run(out);
  result.output = out.str();
  return result;
}

class UpdateFeedProbeTest : public ::testing::Test {
protected:
  // The handler answers every request with the same status and body until it is replaced.
  void answer(int status, std::string body) {
    server.setHandler([status, body](const auto&) { return testing::LoopbackHttpServer::Response{status, body}; });
  }
  std::string feed() const { return server.baseURL() + "/feed.json"; }
  UpdateFeedSettings settings(std::string version = "1.0.0") const {
    return {feed(), "test-public-key", std::move(version)};
  }
  // The expected first line; for example, "This app is 1.0.0. Feed: " then the feed address and a
  // newline.
  std::string firstLine(const std::string& version = "1.0.0") const {
    return "This app is " + version + ". Feed: " + feed() + "\n";
  }

  testing::LoopbackHttpServer server;
};

TEST_F(UpdateFeedProbeTest, reportsWhatTheFeedAnswered) {
  struct Case {
    const char* what;
    int httpStatus;
    std::string body;
    std::string lastLine;
    int exitStatus;
  };
  // The update row lists 0.9.0 after 1.1.0, and only 1.1.0 is reported. A body of 1 MiB plus 10
  // spaces is refused for its size, not its content.
  const Case cases[] = {
      {"update with a file", 200,
       R"({"releases": [{"version": "1.1.0", "file": "https://downloads.example.com/pondrel-1.1.0.tar.xz"},
                        {"version": "0.9.0"}]})",
       "Update found: 1.1.0 at https://downloads.example.com/pondrel-1.1.0.tar.xz\n", 0},
      {"update without a file", 200, R"({"releases": [{"version": "2.0"}]})", "Update found: 2.0 at no file\n", 0},
      {"no newer release", 200, R"({"releases": [{"version": "1.0.0"}, {"version": "0.9.0"}]})",
       "No update: Pondrel 1.0.0 is the newest version available.\n", 1},
      {"empty feed", 200, R"({"releases": []})", "No update: Pondrel 1.0.0 is the newest version available.\n", 1},
      {"server error", 500, "oops", "The check failed: The feed answered HTTP 500.\n", 2},
      {"missing feed", 404, "", "The check failed: The feed answered HTTP 404.\n", 2},
      {"not a feed", 200, "<html>hello</html>", "The check failed: The feed is not an update feed.\n", 2},
      {"feed too large", 200, std::string(1024 * 1024 + 10, ' '), "The check failed: The feed is larger than 1 MiB.\n",
       2},
  };
  for (const Case& c : cases) {
    answer(c.httpStatus, c.body);
    ProbeResult result = probe(settings());
    EXPECT_EQ(result.output, firstLine() + c.lastLine) << c.what;
    EXPECT_EQ(result.status, c.exitStatus) << c.what;
  }
  // Only the last request is inspected; it must be a GET of the feed path.
  ASSERT_FALSE(server.requests().empty());
  EXPECT_EQ(server.requests().back().method, "GET");
  EXPECT_EQ(server.requests().back().target, "/feed.json");
}

// A 300 ms limit ends the wait with status 2 after exactly one request.
TEST_F(UpdateFeedProbeTest, noAnswerInTimeEndsTheCheck) {
  server.setSilent(true);
  ProbeResult result = probe(settings(), 300ms);
  EXPECT_EQ(result.output, firstLine() + "No answer from the feed after 30 seconds.\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(server.requests().size(), 1u);
}

// Listening on port 0 picks a free port, and closing it leaves an address that refuses
// connections. Only the start of the failure line is compared, since the reason text is not fixed
// here.
TEST_F(UpdateFeedProbeTest, anUnreachableFeedFails) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const std::string address = QStringLiteral("http://127.0.0.1:%1/feed.json").arg(closed.serverPort()).toStdString();
  closed.close();
  ProbeResult result = probe({address, "key", "1.0.0"});
  EXPECT_EQ(result.output.rfind("This app is 1.0.0. Feed: " + address + "\nThe check failed: ", 0), 0u)
      << result.output;
  EXPECT_EQ(result.status, 2);
}

// An empty app version prints ? in the first line and fails, even though the feed offers 9.0.
TEST_F(UpdateFeedProbeTest, aBuildWithoutItsVersionPrintsAQuestionMark) {
  answer(200, R"({"releases": [{"version": "9.0"}]})");
  ProbeResult result = probe(settings(""));
  EXPECT_EQ(result.output, firstLine("?") + "The check failed: This build has no version to compare with.\n");
  EXPECT_EQ(result.status, 2);
}

// A missing address or a missing key stops the probe before any first line, with status 2.
TEST(UpdateFeedProbeSettingsTest, aBuildWithoutFeedOrKeyNeverAsks) {
  const std::string line =
      "No update feed in this build. Configure the build with -DPONDREL_UPDATE_FEED_URL=<feed address> and "
      "-DPONDREL_UPDATE_PUBLIC_KEY=<public key> to check one.\n";
  for (UpdateFeedSettings settings :
       {UpdateFeedSettings{"", "", "1.0.0"}, UpdateFeedSettings{"https://a/feed", "", "1.0"},
        UpdateFeedSettings{"", "key", "1.0"}}) {
    ProbeResult result = probe(settings);
    EXPECT_EQ(result.output, line);
    EXPECT_EQ(result.status, 2);
  }
}

// The build the tests run in has no feed configured but does carry a version, so probing it fails
// with status 2.
TEST(UpdateFeedProbeSettingsTest, theDeveloperBuildHasNoFeed) {
  UpdateFeedSettings build = UpdateFeedSettings::fromBuild();
  EXPECT_FALSE(build.isConfigured());
  EXPECT_FALSE(build.appVersion.empty());
  EXPECT_EQ(probe(build).status, 2);
}

// A wrong scheme, no scheme, no host and a space in the host are all refused with the same line
// before any request.
TEST(UpdateFeedProbeSettingsTest, anUnusableFeedAddressDoesNotStart) {
  for (std::string address : {"ftp://example.com/feed", "feed.json", "https://", "http://exa mple.com/"}) {
    ProbeResult result = probe({address, "key", "1.0.0"});
    EXPECT_EQ(result.output, "Could not start the updater: The update feed address is not an http or https address.\n")
        << address;
    EXPECT_EQ(result.status, 2);
  }
}

}  // namespace
}  // namespace pondrel
