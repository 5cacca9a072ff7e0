/*
 * Turns quit signals into a call on the main thread through a pipe. The constructor makes the pipe
 * nonblocking, watches its read end and installs the handler. The handler writes one byte, and the
 * notifier then drains the pipe and calls `quit`. The two pipe ends sit in one file-level array
 * that the handler and the object share.
 */
#include "platform/system/QuitSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>

namespace pondrel {
namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// Written from the handler, so plain ints: only async-signal-safe calls touch them.
int pipeEnds[2] = {-1, -1};

extern "C" void onQuitSignal(int number) {
  // The next such signal ends the process as it would without us.
  std::signal(number, SIG_DFL);
  // The write can change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> quit) : quit_(std::move(quit)) {
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::received);
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals)
    ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  if (!notifier_)
    return;
  for (int number : kSignals)
    std::signal(number, SIG_DFL);
  notifier_.reset();
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::received() {
  char bytes[16];
  // Reads until the pipe is empty, so the bytes from several signals end in one call.
  while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  if (quit_)
    quit_();
}

}  // namespace pondrel
