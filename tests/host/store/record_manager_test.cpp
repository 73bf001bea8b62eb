// The record manager over the technician file: open, get-equal, close, the
// record area it writes (exactly 48 bytes) and the key it reads (4 bytes).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "temp_database.h"

namespace {

using store_test::TempDatabase;

constexpr std::size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xA5;

// A record area with guard bytes on both sides.
struct GuardedArea {
  std::array<unsigned char, kGuard + TECHNICIAN_RECORD_SIZE + kGuard> bytes;
  GuardedArea() { bytes.fill(kGuardByte); }
  unsigned char* record() { return bytes.data() + kGuard; }
  std::string record_bytes() const {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + kGuard,
                       TECHNICIAN_RECORD_SIZE);
  }
  bool guards_intact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes[i] != kGuardByte || bytes[bytes.size() - 1 - i] != kGuardByte) return false;
    }
    return true;
  }
  bool untouched() const {
    for (const unsigned char b : bytes) {
      if (b != kGuardByte) return false;
    }
    return true;
  }
};

// The record the host expects: code, name padded to 30, zeros, the flag word
// little-endian at 42, zeros.
std::string expected_record(const std::string& code, const std::string& name, uint32_t flags) {
  std::string record = code + name + std::string(30 - name.size(), ' ') + std::string(8, '\0');
  for (int i = 0; i < 4; ++i) record += static_cast<char>((flags >> (8 * i)) & 0xFF);
  return record + std::string(2, '\0');
}

// Exactly 4 bytes on the heap, so that reading a fifth is caught by the
// address sanitizer.
std::unique_ptr<char[]> key_of(const char (&code)[5]) {
  auto key = std::make_unique<char[]>(4);
  std::memcpy(key.get(), code, 4);
  return key;
}

class RecordManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    db_.exec(
        "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES"
        " ('T001', 'Ada Lovelace', 536870913, NULL),"
        " ('LONG', '" +
        std::string(30, 'N') +
        "', 0, NULL),"
        " ('T 02', '', 4294967295, 'not read')");
  }
  void TearDown() override {
    // Opens are counted: every one a test left is closed, so the next test
    // starts with the file closed.
    while (close() == 0) {
    }
    SetRecordBuffer(nullptr);
  }

  int32_t open() { return RecordCall(RECORD_OPEN, GetFilePath(), 0); }
  int32_t close() {
    char scratch[4] = {};
    return RecordCall(RECORD_CLOSE, scratch, 0);
  }
  int32_t get(const char (&code)[5]) {
    return RecordCall(RECORD_GET_EQUAL, key_of(code).get(), RECORD_TECH_CODE_KEY);
  }

  TempDatabase db_;
};

TEST_F(RecordManagerTest, GetsTheTechniciansRecordIntoTheArea) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(open(), 0);
  struct Case {
    const char code[5];
    std::string expected;
  };
  const Case cases[] = {
      {"T001", expected_record("T001", "Ada Lovelace", 0x20000001)},
      {"LONG", expected_record("LONG", std::string(30, 'N'), 0)},
      {"T 02", expected_record("T 02", "", 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(c.code), 0) << c.code;
    EXPECT_EQ(area.record_bytes(), c.expected) << c.code;
    EXPECT_TRUE(area.guards_intact()) << c.code;
  }
  uint32_t flags = 0;
  ASSERT_EQ(get("T001"), 0);
  std::memcpy(&flags, area.record() + TECHNICIAN_RECORD_FLAGS, 4);
  EXPECT_TRUE(flags & TECHNICIAN_CONFIDENTIAL_RIGHT) << "read as the host reads it";
}

TEST_F(RecordManagerTest, AMissingKeyLeavesTheAreaAlone) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(open(), 0);
  const char missing[][5] = {"ZZZZ", "T00 ", "t001", "T002"};
  for (const auto& code : missing) EXPECT_EQ(get(code), 4) << code;
  const char no_code[4] = {'\0', '\0', '\0', '\0'};
  EXPECT_EQ(RecordCall(RECORD_GET_EQUAL, no_code, RECORD_TECH_CODE_KEY), 4);
  EXPECT_EQ(RecordCall(RECORD_GET_EQUAL, nullptr, RECORD_TECH_CODE_KEY), 4);
  EXPECT_TRUE(area.untouched());
}

TEST_F(RecordManagerTest, ReadsOnlyWhileTheFileIsOpen) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  EXPECT_EQ(get("T001"), 3) << "never opened";
  EXPECT_EQ(RecordCall(RECORD_CLOSE, nullptr, 0), 3);
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(get("T001"), 0);
  char scratch[4] = {};
  EXPECT_EQ(RecordCall(RECORD_CLOSE, scratch, 0), 0);
  area.bytes.fill(kGuardByte);
  EXPECT_EQ(get("T001"), 3) << "closed";
  EXPECT_EQ(RecordCall(RECORD_CLOSE, scratch, 0), 3);
  EXPECT_TRUE(area.untouched());
  ASSERT_EQ(open(), 0) << "opens again after a close";
  EXPECT_EQ(get("T001"), 0);
}

TEST_F(RecordManagerTest, NeedsARecordArea) {
  ASSERT_EQ(SetRecordBuffer(nullptr), 0);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(get("T001"), 22);
}

TEST_F(RecordManagerTest, ABorrowedAreaIsSetBack) {
  GuardedArea own;
  GuardedArea borrowed;
  ASSERT_EQ(SetRecordBuffer(own.record()), 0);
  ASSERT_EQ(open(), 0);
  // A borrower saves the area, reads into its own, and sets the saved one back.
  void* saved = nullptr;
  ASSERT_EQ(GetRecordBuffer(&saved), 0);
  EXPECT_EQ(saved, own.record());
  ASSERT_EQ(SetRecordBuffer(borrowed.record()), 0);
  ASSERT_EQ(get("T001"), 0);
  EXPECT_EQ(borrowed.record_bytes(), expected_record("T001", "Ada Lovelace", 0x20000001));
  EXPECT_TRUE(own.untouched());
  ASSERT_EQ(SetRecordBuffer(saved), 0);
  void* current = nullptr;
  ASSERT_EQ(GetRecordBuffer(&current), 0);
  EXPECT_EQ(current, own.record());
  ASSERT_EQ(get("LONG"), 0);
  EXPECT_EQ(own.record_bytes(), expected_record("LONG", std::string(30, 'N'), 0));
  EXPECT_TRUE(own.guards_intact());
  EXPECT_EQ(borrowed.record_bytes(), expected_record("T001", "Ada Lovelace", 0x20000001));
  EXPECT_NE(GetRecordBuffer(nullptr), 0);
}

TEST_F(RecordManagerTest, RefusesUnknownOperationsAndKeyNumbers) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  const std::string path = GetFilePath();
  EXPECT_EQ(RecordCall(99, path.c_str(), 0), 1);
  EXPECT_EQ(RecordCall(-1, path.c_str(), 0), 1);
  EXPECT_EQ(RecordCall(RECORD_OPEN, path.c_str(), 1), 1);
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(RecordCall(RECORD_GET_EQUAL, key_of("T001").get(), 0), 1);
  EXPECT_EQ(RecordCall(RECORD_GET_EQUAL, key_of("T001").get(), 2), 1);
  EXPECT_EQ(RecordCall(RECORD_CLOSE, nullptr, 5), 1);
  EXPECT_TRUE(area.untouched());
  EXPECT_EQ(get("T001"), 0) << "still open";
}

TEST_F(RecordManagerTest, AFailedOpenKeepsTheOpenFile) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(open(), 0);
  const std::string missing = (db_.directory() / "missing.db").string();
  EXPECT_EQ(RecordCall(RECORD_OPEN, missing.c_str(), 0), 12);
  EXPECT_EQ(RecordCall(RECORD_OPEN, nullptr, 0), 12);
  const std::string endless(5000, 'x');
  EXPECT_EQ(RecordCall(RECORD_OPEN, endless.c_str(), 0), 12);
  EXPECT_EQ(get("T001"), 0);
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(get("T001"), 3) << "a failed open is not counted: one close closes";
}

// The host holds the file open while a module opens and closes it for one
// read of its own: the host's file stays open until the host's close.
TEST_F(RecordManagerTest, ACloseUndoesOnlyTheLastOpen) {
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(open(), 0);  // the host
  ASSERT_EQ(open(), 0);  // the module
  EXPECT_EQ(get("T001"), 0);
  EXPECT_EQ(close(), 0);  // the module's
  EXPECT_EQ(get("T001"), 0) << "still open for the host";
  EXPECT_EQ(close(), 0);  // the host's
  EXPECT_EQ(get("T001"), 3);
  EXPECT_EQ(close(), 3) << "a close without an open";
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(get("T001"), 3) << "counting starts afresh";
}

TEST_F(RecordManagerTest, AnOpenOfAnotherFileIsClosedBackToTheFirst) {
  TempDatabase other;
  other.exec("INSERT INTO passwds (tech_code, name) VALUES ('OTHR', 'Elsewhere')");
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(RecordCall(RECORD_OPEN, db_.path().c_str(), 0), 0);
  ASSERT_EQ(RecordCall(RECORD_OPEN, other.path().c_str(), 0), 0);
  EXPECT_EQ(get("OTHR"), 0) << "reads go to the file opened last";
  EXPECT_EQ(get("T001"), 4);
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(get("T001"), 0) << "the first file again";
  EXPECT_EQ(get("OTHR"), 4);
}

TEST_F(RecordManagerTest, UsesItsOwnConnectionToTheNamedFile) {
  // A second database, named only by the open: the configured one has no
  // such technician.
  TempDatabase other;
  other.exec("INSERT INTO passwds (tech_code, name) VALUES ('OTHR', 'Elsewhere')");
  // `other` is now the configured database; open db_'s file by name.
  GuardedArea area;
  ASSERT_EQ(SetRecordBuffer(area.record()), 0);
  ASSERT_EQ(RecordCall(RECORD_OPEN, db_.path().c_str(), 0), 0);
  EXPECT_EQ(get("OTHR"), 4);
  EXPECT_EQ(get("T001"), 0);
}

}  // namespace
