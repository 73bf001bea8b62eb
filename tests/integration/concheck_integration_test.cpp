// The confidentiality module over the SQLite stand-in host: the rights of
// sites and technicians from its tables, the technician file read through its
// record manager in both modes, and the catalogue's verdicts and traces.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/store/records/record_manager.h"
#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "integration_test.h"
#include "lablookup.h"

namespace {

constexpr uint32_t kDecidingSite = 1;      // type 1, with the right
constexpr uint32_t kByTechnicianSite = 6;  // type 7, its own right bit set too
constexpr unsigned char kHostAreaByte = 0xA5;

// A technician code in 4 bytes of its own, no terminator.
std::unique_ptr<char[]> code_of(const char* code) {
  auto bytes = std::make_unique<char[]>(4);
  std::memcpy(bytes.get(), code, 4);
  return bytes;
}

// A ResultRecord of the given Procnos: 8 header bytes, the count, and
// 15-byte entries whose 13 trailing bytes carry the entry's position.
std::vector<unsigned char> result_record(const std::vector<uint16_t>& procnos) {
  std::vector<unsigned char> record(10 + 15 * procnos.size(), 0xEE);
  record[8] = static_cast<unsigned char>(procnos.size());
  record[9] = 0;
  for (std::size_t k = 0; k < procnos.size(); ++k) {
    unsigned char* entry = record.data() + 10 + 15 * k;
    entry[0] = static_cast<unsigned char>(procnos[k]);
    entry[1] = static_cast<unsigned char>(procnos[k] >> 8);
    std::memset(entry + 2, static_cast<int>(k), 13);
  }
  return record;
}

class ConfidentialityOverStore : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    integration::IntegrationTest::SetUp();
    database_->exec(
        "INSERT INTO site (sites_unique, name, type_code, flags) VALUES"
        " (1, 'Central Laboratory', 1, 134217728), (2, 'Emergency', 2, 0),"
        " (6, 'Night Bench', 7, 134217728);"
        "INSERT INTO passwds (tech_code, name, flags) VALUES"
        " ('AMS1', 'Anna M. Schulz', 536870913), ('BKL2', 'Benjamin K. Lee', 3);"
        "INSERT INTO proc (procno, mnemonic, type, flags) VALUES"
        " (101, 'NA', 1, 0), (102, 'K', 1, 0), (401, 'HIV', 1, 4),"
        " (901, 'ELYTE', 6, 0), (906, 'ANTENATL', 6, 0);"
        "INSERT INTO panel_member (panel, position, member) VALUES"
        " (901, 1, 101), (901, 2, 102), (906, 1, 101), (906, 2, 401);");
  }
  void TearDown() override {
    std::array<char, 4> scratch{};
    while (RecordCall(RECORD_CLOSE, scratch.data(), 0) == 0) {
    }
    SetRecordBuffer(nullptr);
    integration::IntegrationTest::TearDown();
  }
  int32_t get_equal(const char* code) {
    return RecordCall(RECORD_GET_EQUAL, code_of(code).get(), RECORD_TECH_CODE_KEY);
  }
};

struct Right {
  const char* name;
  uint32_t site;
  const char* tech_code;
  int32_t result;
  const char* error;
};

TEST_F(ConfidentialityOverStore, RightsOfSitesAndTechniciansInBothFileModes) {
  const std::vector<Right> rights = {
      {"a technician without the right", 0, "BKL2", 2, ""},
      {"a technician with the right", 0, "AMS1", 1, ""},
      {"a type-7 site, a technician with the right", kByTechnicianSite, "AMS1", 1, ""},
      {"a type-7 site, a technician without it", kByTechnicianSite, "BKL2", 2, ""},
      {"an unknown technician code", 0, "QQQ9", 0, "SetConCheckInfo(): Invalid tech code"},
      {"a site that decides alone never looks the code up", kDecidingSite, "QQQ9", 1, ""},
  };
  for (const Right& r : rights) {
    const auto code = code_of(r.tech_code);
    // The module opens the technician file itself, and closes it again.
    EXPECT_EQ(SetConCheckInfo(r.site, code.get(), nullptr, 0, 0), r.result) << r.name;
    EXPECT_STREQ(GetConCheckError(), r.error) << r.name;
    EXPECT_EQ(get_equal("AMS1"), host::store::kRecordNotOpen) << r.name << ": closed again";

    // The host has the file open, with a record area of its own.
    std::array<unsigned char, 48> host_area;
    host_area.fill(kHostAreaByte);
    const auto untouched = host_area;
    ASSERT_EQ(SetRecordBuffer(host_area.data()), 0);
    ASSERT_EQ(RecordCall(RECORD_OPEN, GetFilePath(), 0), 0);
    EXPECT_EQ(SetConCheckInfo(r.site, code.get(), nullptr, 1, 0), r.result) << r.name;
    EXPECT_STREQ(GetConCheckError(), r.error) << r.name;
    void* area = nullptr;
    GetRecordBuffer(&area);
    EXPECT_EQ(area, host_area.data()) << r.name << ": the host's area set back";
    EXPECT_EQ(host_area, untouched) << r.name << ": nothing read into it";
    EXPECT_EQ(get_equal("AMS1"), 0) << r.name << ": still open for the host";
    std::array<char, 4> scratch{};
    RecordCall(RECORD_CLOSE, scratch.data(), 0);
    SetRecordBuffer(nullptr);

    if (r.result == 2) {
      EXPECT_EQ(CheckConProc(401, nullptr), 1) << r.name;
      EXPECT_EQ(CheckConProc(906, nullptr), 1) << r.name << ": a panel with a confidential member";
      EXPECT_EQ(CheckConProc(901, nullptr), 2) << r.name;
      EXPECT_EQ(CheckConProc(101, nullptr), 2) << r.name;
    } else if (r.result == 1) {
      EXPECT_EQ(CheckConProc(401, nullptr), 2) << r.name;
    }
  }
}

// The host holds the technician file open; a check that opens and closes it
// itself must leave it open for the host and for later borrowed checks.
TEST_F(ConfidentialityOverStore, ACheckThatOpensTheFileItselfLeavesTheHostsOpen) {
  std::array<unsigned char, 48> host_area{};
  ASSERT_EQ(SetRecordBuffer(host_area.data()), 0);
  ASSERT_EQ(RecordCall(RECORD_OPEN, GetFilePath(), 0), 0);
  EXPECT_EQ(SetConCheckInfo(0, code_of("BKL2").get(), nullptr, 0, 0), 2);
  const Right borrowed[] = {{"with the right", 0, "AMS1", 1, ""}, {"without it", 0, "BKL2", 2, ""}};
  for (const Right& r : borrowed) {
    EXPECT_EQ(SetConCheckInfo(r.site, code_of(r.tech_code).get(), nullptr, 1, 0), r.result)
        << r.name;
    EXPECT_STREQ(GetConCheckError(), r.error) << r.name;
  }
  EXPECT_EQ(get_equal("AMS1"), 0) << "the host's get-equal";
  std::array<char, 4> scratch{};
  EXPECT_EQ(RecordCall(RECORD_CLOSE, scratch.data(), 0), 0);
  EXPECT_EQ(get_equal("AMS1"), host::store::kRecordNotOpen) << "the host's close closes it";
}

TEST_F(ConfidentialityOverStore, FiltersAndScreensOverTheCatalogueWithATrace) {
  ASSERT_EQ(SetConCheckInfo(kByTechnicianSite, code_of("BKL2").get(), nullptr, 0, 1), 2);
  auto record = result_record({101, 906, 401, 102});
  EXPECT_EQ(ModifyResultRecord(record.data(), nullptr), 3);
  // Entry 3 moved forward step by step to the front; one entry is left and
  // the three slots it freed are zero.
  auto filtered = result_record({102, 0, 0, 0});
  std::memset(filtered.data() + 10 + 2, 3, 13);
  std::memset(filtered.data() + 10 + 15, 0, 3 * 15);
  filtered[8] = 1;
  EXPECT_EQ(record, filtered);

  uint32_t list[] = {101 | 2u << 16, 906, 401, 102 | 1u << 16, 0};
  char message[45];
  EXPECT_EQ(ScreenProcList(list, 5, nullptr, message, 0, 1), 0);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 5),
            (std::vector<uint32_t>{101 | 2u << 16, 102 | 1u << 16, 0, 0, 0}));

  std::ifstream log(database_->directory() / "trace.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Modify\t-- Panel:: 906\nModify\t   Panel Confidential\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("LIST \t102 \n"), std::string::npos) << text.str();
}

// Panels of 999 and 1000 plain members, and one of 1001 whose last member is
// HIV: the store gives at most the 1000 slots the library hands it.
std::string panels_around_the_capacity() {
  std::string sql =
      "INSERT INTO proc (procno, mnemonic, type, flags) VALUES"
      " (910, 'P999', 6, 0), (911, 'P1000', 6, 0), (912, 'P1001', 6, 0);"
      "INSERT INTO panel_member (panel, position, member) VALUES ";
  const std::pair<int, int> sizes[] = {{910, 999}, {911, 1000}, {912, 1001}};
  const char* separator = "";
  for (const auto& [panel, members] : sizes) {
    for (int position = 1; position <= members; ++position) {
      const int member = panel == 912 && position == members ? 401 : 101;
      sql += separator + std::string("(") + std::to_string(panel) + ", " +
             std::to_string(position) + ", " + std::to_string(member) + ")";
      separator = ", ";
    }
  }
  return sql + ";";
}

TEST_F(ConfidentialityOverStore, APanelPastTheMemberCapacityIsNotShownWithoutTheRight) {
  database_->exec(panels_around_the_capacity());
  ASSERT_EQ(SetConCheckInfo(0, code_of("BKL2").get(), nullptr, 0, 0), 2);
  EXPECT_EQ(CheckConProc(910, nullptr), 2);
  EXPECT_EQ(CheckConProc(911, nullptr), 1) << "a full member list may have been cut";
  // The store answers that the 1001 members do not fit: no verdict, and the
  // list or record that holds the panel is refused whole.
  EXPECT_EQ(CheckConProc(912, nullptr), 0);
  EXPECT_STREQ(GetConCheckError(), "CheckConProc(): Could not get proclist");

  uint32_t list[] = {911, 102, 0, 0};
  EXPECT_EQ(ScreenProcList(list, 4, nullptr, nullptr, 0, 2), 0);
  EXPECT_EQ(std::vector<uint32_t>(list, list + 4), (std::vector<uint32_t>{102, 0, 0, 0}));
  uint32_t cut[] = {102, 912, 0, 0};
  EXPECT_EQ(ScreenProcList(cut, 4, nullptr, nullptr, 0, 1), 1) << "the list must not be shown";

  auto record = result_record({101, 911, 102});
  EXPECT_EQ(ModifyResultRecord(record.data(), nullptr), 3);
  EXPECT_EQ(record[8], 1) << "the panel went with its member 101";
  EXPECT_EQ(record[10], 102);
  auto cut_record = result_record({102, 912});
  EXPECT_EQ(ModifyResultRecord(cut_record.data(), nullptr), 0);

  ASSERT_EQ(SetConCheckInfo(0, code_of("AMS1").get(), nullptr, 0, 0), 1);
  EXPECT_EQ(CheckConProc(912, nullptr), 2) << "the right sees every panel";
}

}  // namespace
