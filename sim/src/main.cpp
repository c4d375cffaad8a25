// The stand-in simulator server: mimics the 2D soccer simulator server's
// protocol on the loopback interface, for the tests and the match runner.
#include <csignal>
#include <iostream>

#include "Server.h"
#include "Settings.h"

namespace {

std::atomic<bool>& stopFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

extern "C" void onSignal(int) { stopFlag().store(true); }

void installSignals() {
  struct sigaction sa{};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  standin::Settings settings;
  std::string err;
  switch (standin::Options::parse(argc, argv, settings, err)) {
    case standin::Options::Result::Help:
      std::cout << standin::Options::usage();
      return 0;
    case standin::Options::Result::Error:
      std::cerr << "standin: " << err << " (see --help)" << std::endl;
      return 2;
    case standin::Options::Result::Run:
      break;
  }
  installSignals();
  standin::Server server(settings);
  if (!server.start(err)) {
    std::cerr << "standin: " << err << std::endl;
    return 1;
  }
  std::cout << server.portsLine() << std::endl;
  server.run(stopFlag());
  if (server.begun())
    std::cout << server.finalScoreLine() << std::endl;
  else
    std::cout << "no game played: stopped before the first kick-off" << std::endl;
  // A truth log that could not be written wholly has been named; the run
  // did not give what was asked.
  return server.outputFailed() ? 1 : 0;
}
