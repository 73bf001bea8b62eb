// The confidentiality tests' tables and helpers.
#include "concheck_test.h"

#include <algorithm>
#include <cstring>

#include "lablookup.h"

namespace concheck_test {

// Supplies the confidentiality tests with their inputs: technician codes, raw result records and
// the host's tables of procedures, sites and technicians. A technician code is copied into a heap
// block of exactly four bytes without a NUL, so the source must have four readable characters and
// the copy must not be read as a C string. SetUp fills the tables before each test, and the
// procedure catalogue is opened only when a test first asks for it.
TechCode::TechCode(const char* code) : bytes_(std::make_unique<char[]>(4)) {
  std::memcpy(bytes_.get(), code, 4);
}

std::vector<unsigned char> result_record(uint16_t count, const std::vector<Slot>& slots) {
  constexpr std::size_t kEntries = 10;
  constexpr std::size_t kEntrySize = 15;
  constexpr std::size_t kBehind = 30;
  std::vector<unsigned char> record(kEntries + slots.size() * kEntrySize + kBehind, 0xCC);
  for (std::size_t i = 0; i < 8; ++i) record[i] = static_cast<unsigned char>(0xE0 + i);
  // Low byte first: 300 is stored as 2C 01. The count is written as given and need not match the
  // number of slots.
  record[8] = static_cast<unsigned char>(count);
  record[9] = static_cast<unsigned char>(count >> 8);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    unsigned char* entry = record.data() + kEntries + k * kEntrySize;
    // A freed slot is zero throughout, so its procedure number reads as 0 and its tag is not used.
    if (slots[k].freed) {
      std::fill(entry, entry + kEntrySize, 0);
      continue;
    }
    entry[0] = static_cast<unsigned char>(slots[k].procno);
    entry[1] = static_cast<unsigned char>(slots[k].procno >> 8);
    for (std::size_t j = 2; j < kEntrySize; ++j) {
      // Differs by slot tag and by position, so an entry moved or only partly copied can be
      // recognised: tag 0x40 gives 42 to 4E.
      entry[j] = static_cast<unsigned char>(slots[k].tag + j);
    }
  }
  return record;
}

void ConCheckTest::SetUp() {
  fixture::HostTest::SetUp();
  auto& memory = host();
  // Number 99 is in no entry: panel 12 names it after the confidential 4, panel 13 before it.
  // Panel 10 is confidential by its own flag with plain members, panel 15 only through member 5.
  // 65535 is the largest number 16 bits hold.
  memory.procs = {
      {.procno = 1, .mnemonic = "NA"},
      {.procno = 2, .mnemonic = "K"},
      {.procno = 3, .mnemonic = "CREA"},
      {.procno = 4, .mnemonic = "HIV", .flags = kConfidential},
      {.procno = 5, .mnemonic = "HCV", .flags = kConfidential | 0x10},
      {.procno = 6, .mnemonic = "GLUC", .flags = 0x3},
      {.procno = 7, .mnemonic = "UREA"},
      {.procno = 8, .mnemonic = "ALB"},
      {.procno = 9, .mnemonic = "CRP"},
      {.procno = 10,
       .mnemonic = "OWNFLAG",
       .type = PROC_TYPE_PANEL,
       .flags = kConfidential,
       .members = {1, 2}},
      {.procno = 11, .mnemonic = "EMPTY", .type = PROC_TYPE_PANEL},
      {.procno = 12, .mnemonic = "THIRD", .type = PROC_TYPE_PANEL, .members = {1, 2, 4, 99}},
      {.procno = 13, .mnemonic = "BROKEN", .type = PROC_TYPE_PANEL, .members = {1, 99, 4}},
      {.procno = 14, .mnemonic = "PLAIN", .type = PROC_TYPE_PANEL, .members = {2, 3}},
      {.procno = 15, .mnemonic = "BBV", .type = PROC_TYPE_PANEL, .members = {3, 5, 2}},
      {.procno = 65535, .mnemonic = "LAST"},
  };
  memory.sites = {
      {.unique = kSiteWithRight, .type_code = 1, .flags = 0x8000000 | 0x1, .name = "Central"},
      {.unique = kSiteWithoutRight, .type_code = 2, .flags = 0x1, .name = "Ward"},
      {.unique = kSiteByTechnician, .type_code = 7, .flags = 0x8000000, .name = "Night bench"},
  };
  memory.technicians = {
      {.code = "ANNA", .flags = kTechRight | 0x3, .name = "Anna"},
      {.code = "BEN1", .flags = 0x40000000 | 0x3, .name = "Ben"},
  };
}

void ConCheckTest::TearDown() {
  if (catalogue_ != nullptr) CloseProcCatalog(catalogue_);
  fixture::HostTest::TearDown();
}

ProcCatalog* ConCheckTest::catalogue() {
  if (catalogue_ == nullptr) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return
    // one.
    EXPECT_EQ(OpenProcCatalog(&catalogue_), 0);
  }
  return catalogue_;
}

void ConCheckTest::check_each_proc(bool trace) {
  const TechCode none("    ");
  // A failing ASSERT leaves only this helper; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_EQ(SetConCheckInfo(kSiteWithoutRight, none.get(), nullptr, 0, trace ? 1 : 0), 2);
}

}  // namespace concheck_test
