// The headless screen, with every screen a running window waited on kept,
// and an action run once just before the key numbered `at` is handed out:
// what another process (or the server) does while a list is open.
#ifndef TESTS_INTEGRATION_ACTION_DRIVER_H
#define TESTS_INTEGRATION_ACTION_DRIVER_H

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host/screen/driver.h"
#include "host/screen/headless_driver.h"

namespace integration {

class ActionDriver final : public host::screen::Driver {
 public:
  ActionDriver(std::size_t at, std::function<void()> action)
      : at_(at), action_(std::move(action)) {}

  host::screen::ScreenSize size() const override { return inner_.size(); }
  void flush(const host::screen::CellGrid& grid, host::screen::CursorPosition cursor) override {
    inner_.flush(grid, cursor);
  }
  void beep(std::int32_t tone, std::int32_t duration) override { inner_.beep(tone, duration); }
  host::screen::InputEvent next_event() override {
    waits_.push_back(inner_.text());
    if (waits_.size() == at_ + 1 && action_) std::exchange(action_, nullptr)();
    return inner_.next_event();
  }

  void press(std::initializer_list<TsKey> keys) { inner_.push_keys(keys); }
  const std::vector<std::string>& waits() const { return waits_; }
  void forget_waits() { waits_.clear(); }

 private:
  host::screen::HeadlessDriver inner_;
  std::size_t at_;
  std::function<void()> action_;
  std::vector<std::string> waits_;
};

}  // namespace integration

#endif
