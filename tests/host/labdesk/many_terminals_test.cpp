// Many terminals on one host database: 32 `labdesk lookup` processes run at
// once, each in a working context of its own and each choosing again and
// again; every choice is the one its terminal's keys asked for, no run fails
// or reports anything, and each context remembers its own last choice. On
// either backend: a demo file, or a demo database on a server.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "demo_store.h"
#include "labdesk_connection.h"
#include "labdesk_runs.h"
#include "test_backend.h"

namespace {

namespace fs = std::filesystem;
using desk_runs::hex;
using desk_test::Connection;
using test_support::ProgramOutcome;

constexpr int kTerminals = 32;
#ifdef MANY_TERMINALS_CHOICES_EACH
constexpr int kChoicesEach = MANY_TERMINALS_CHOICES_EACH;
#else
constexpr int kChoicesEach = 100;
#endif
// Terminal t starts this many samples after terminal t - 1: the terminals'
// stretches overlap, their contexts do not.
constexpr int kStartSpacing = 10;
constexpr unsigned kFirstContext = 0x7E570000;

struct Sample {
  unsigned unique = 0;
  unsigned patient = 0;
};

class ManyTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = desk_runs::make_directory(desk_runs::scratch_base(), "labdesk-terminals");
    ASSERT_FALSE(directory_.empty());
    environment_ = desk_runs::child_environment(directory_ / "data");
    store_ = std::make_unique<desk_test::DemoStore>(directory_);
    ASSERT_EQ(store_->make(LABSTORE_COMMAND, 500, environment_), "");
  }
  void TearDown() override {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // One terminal's choices, each in a labdesk process of its own: Down from
  // the remembered sample, then Enter. "" when every run chose
  // `order[start + 1 ...]` in turn, else what went wrong first.
  std::string terminal(int number, const std::vector<Sample>& order, std::size_t start) const {
    const std::string context = hex(kFirstContext + static_cast<unsigned>(number));
    const test_support::Program labdesk{
        .arguments = {LABDESK_PROGRAM, "lookup", "sample", "--db", store_->desk(), "--context",
                      context, "--tech", "", "--keys", "Down Enter"},
        .environment = environment_};
    for (int choice = 1; choice <= kChoicesEach; ++choice) {
      const ProgramOutcome chosen = test_support::run_program(labdesk);
      const std::string expected =
          "result " + std::to_string(order[start + static_cast<std::size_t>(choice)].unique) + "\n";
      if (chosen.status != 0 || !chosen.err.empty() || chosen.out != expected) {
        std::ostringstream failure;
        failure << "context " << context << ", choice " << choice << ": " << chosen.how_it_ended()
                << ", wanted " << expected << "out: " << chosen.out << "err: " << chosen.err;
        return failure.str();
      }
    }
    return "";
  }

  fs::path directory_;
  std::unique_ptr<desk_test::DemoStore> store_;
  test_support::Environment environment_;
};

TEST_F(ManyTerminals, EachContextRemembersItsOwnLastChoice) {
  // The sample lookup's list: sample-ID order, marked samples passed over.
  std::vector<Sample> order;
  {
    Connection db(store_->owner());
    for (const auto& row : db.rows("SELECT unique_id, patient_unique FROM sample "
                                   "WHERE state <> 1 ORDER BY sample_id")) {
      order.push_back(
          {static_cast<unsigned>(std::stoul(row[0])), static_cast<unsigned>(std::stoul(row[1]))});
    }
    ASSERT_GT(order.size(),
              static_cast<std::size_t>((kTerminals - 1) * kStartSpacing + kChoicesEach));
    for (int t = 0; t < kTerminals; ++t) {
      const Sample& start = order[static_cast<std::size_t>(t * kStartSpacing)];
      db.write_setting("L_samall:" + hex(kFirstContext + static_cast<unsigned>(t)),
                       hex(start.unique));
    }
  }

  std::vector<std::string> failures(kTerminals);
  std::vector<std::thread> terminals;
  for (int t = 0; t < kTerminals; ++t) {
    terminals.emplace_back([&, t] {
      failures[static_cast<std::size_t>(t)] =
          terminal(t, order, static_cast<std::size_t>(t * kStartSpacing));
    });
  }
  for (std::thread& running : terminals) running.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");

  Connection db(store_->owner());
  for (int t = 0; t < kTerminals; ++t) {
    const std::string context = hex(kFirstContext + static_cast<unsigned>(t));
    const Sample& last = order[static_cast<std::size_t>(t * kStartSpacing + kChoicesEach)];
    EXPECT_EQ(db.setting("L_samall:" + context), hex(last.unique)) << context;
    EXPECT_EQ(db.setting("L_pat:" + context), hex(last.patient)) << context;
  }
  // A server's database is the server's to keep whole; a file is ours.
  if (!store_test::on_postgresql()) {
    EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  }
}

}  // namespace
