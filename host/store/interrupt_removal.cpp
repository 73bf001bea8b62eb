// The handler reads only what was made ready before: a fixed table of slots,
// each a null-ended array of paths or none, set and cleared atomically. The
// handlers are installed with the first holder and put back with the last,
// unless another has taken the signal over since (it then goes on to ours,
// which goes on to the one before it).
#include "host/store/interrupt_removal.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>

#include "host/store/store_error.h"

namespace host::store {
namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
// More builds at once than any program of ours runs.
constexpr std::size_t kSlots = 8;

struct InterruptRemoval {
  std::array<std::atomic<const char* const*>, kSlots> slots{};
  std::array<struct sigaction, kEndingSignals.size()> before{};
  std::array<bool, kEndingSignals.size()> installed{};
  std::size_t holders = 0;
  std::mutex changing;  // the holders, never taken by the handler
};
InterruptRemoval interrupt_removal;

void go_on_as_before(std::size_t index, int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = interrupt_removal.before[index];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_DFL) {
    before.sa_handler(signal);
  } else {
    // Blocked while this runs, the signal ends the program on its return.
    sigaction(signal, &before, nullptr);
    (void)std::raise(signal);  // a signal handler can do nothing about its failure
  }
}

void remove_then_go_on(int signal, siginfo_t* info, void* context) {
  for (const auto& slot : interrupt_removal.slots) {
    const char* const* names = slot.load();
    for (; names != nullptr && *names != nullptr; ++names) unlink(*names);
  }
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal) go_on_as_before(i, signal, info, context);
  }
}

void install() {
  struct sigaction handler {};
  handler.sa_sigaction = remove_then_go_on;
  handler.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&handler.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    auto& removal = interrupt_removal;
    removal.installed[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &removal.before[i]) != 0) continue;
    if ((removal.before[i].sa_flags & SA_SIGINFO) == 0 && removal.before[i].sa_handler == SIG_IGN) {
      continue;
    }
    removal.installed[i] = sigaction(kEndingSignals[i], &handler, nullptr) == 0;
  }
}

void put_back() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    auto& removal = interrupt_removal;
    if (!removal.installed[i]) continue;
    struct sigaction now {};
    if (sigaction(kEndingSignals[i], nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) != 0 &&
        now.sa_sigaction == remove_then_go_on) {
      sigaction(kEndingSignals[i], &removal.before[i], nullptr);
    }
    removal.installed[i] = false;
  }
}

}  // namespace

FilesRemovedOnInterrupt::FilesRemovedOnInterrupt(std::vector<std::string> paths)
    : paths_(std::move(paths)) {
  for (const std::string& path : paths_) names_.push_back(path.c_str());
  names_.push_back(nullptr);
  const std::lock_guard<std::mutex> lock(interrupt_removal.changing);
  for (slot_ = 0; slot_ < kSlots; ++slot_) {
    if (interrupt_removal.slots[slot_].load() == nullptr) break;
  }
  if (slot_ == kSlots) throw StoreError("too many files to remove on an interrupt at once");
  interrupt_removal.slots[slot_].store(names_.data());
  if (interrupt_removal.holders++ == 0) install();
}

FilesRemovedOnInterrupt::~FilesRemovedOnInterrupt() {
  const std::lock_guard<std::mutex> lock(interrupt_removal.changing);
  interrupt_removal.slots[slot_].store(nullptr);
  if (--interrupt_removal.holders == 0) put_back();
}

}  // namespace host::store
