// ModifyResultRecord over fuzzed records within their stated count, in an
// exactly-sized block: against the documented walk, and always a result in
// {0, 3}, the count never raised, the entries left whole and in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "catalogue_input.h"
#include "common/host_record.h"
#include "concheck/concheck.h"
#include "concheck/result_record.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "require.h"

namespace {

using fuzz::require;
constexpr std::size_t kCountLimit = 120;

using Record = std::vector<unsigned char>;

std::size_t count_of(const Record& record) {
  return common::read_u16le(record.data(), concheck::kResultCount);
}
uint16_t procno_at(const Record& record, std::size_t entry) {
  return common::read_u16le(record.data(),
                            concheck::kResultEntries + entry * concheck::kResultEntrySize);
}
std::string entry_bytes(const Record& record, std::size_t entry) {
  const auto* at = record.data() + concheck::kResultEntries + entry * concheck::kResultEntrySize;
  return std::string(reinterpret_cast<const char*>(at), concheck::kResultEntrySize);
}

// The record is kept on failure too, since removals made before the walk failed stay in it.
struct Filtering {
  int32_t result = concheck::kFiltered;
  std::string error;
  Record record;
};

// The documented walk over a copy of the record.
Filtering expected_filtering(const fuzz::ConCheckCase& run, Record record) {
  Filtering out;
  if (run.context == fuzz::ContextKind::kNotSetUp) {
    return {concheck::kFilterFailed, "ModifyResultRecord(): SetConCheckInfo not initialized",
            record};
  }
  if (run.context == fuzz::ContextKind::kSeesEverything) return {concheck::kFiltered, {}, record};
  const fixture::MemoryHost& host = fixture::MemoryHost::instance();
  int32_t i = 0;
  // Drops every entry, before or behind i, whose procno is listed. It relies on removal closing
  // the gap and lowering the count: e stays put to look at the entry that moved in. Each removal
  // at or before i takes i back by one, so that the outer ++i lands on the next entry not yet
  // walked. With A, B, A, C and A confidential at i = 0, the first removal makes i -1, the second
  // leaves it alone, and the walk goes on at B, now entry 0. Hence i is signed.
  const auto remove_all = [&](const std::vector<uint16_t>& procnos) {
    for (std::size_t e = 0; e < count_of(record);) {
      if (std::find(procnos.begin(), procnos.end(), procno_at(record, e)) == procnos.end()) {
        ++e;
        continue;
      }
      concheck::remove_result_entry(record.data(), e);
      if (static_cast<int32_t>(e) <= i) --i;
    }
  };
  const auto failed = [&](const char* reason, uint16_t procno) {
    char text[100];
    std::snprintf(text, sizeof text, reason, procno);
    return Filtering{concheck::kFilterFailed, std::string("ModifyResultRecord(): ") + text, record};
  };
  for (; i < static_cast<int32_t>(count_of(record)); ++i) {
    const uint16_t procno = procno_at(record, static_cast<std::size_t>(i));
    // A zero procno ends the walk before the count does, though remove_all still reaches entries
    // behind it.
    if (procno == 0) break;
    const fixture::ProcRow* row = host.proc(procno);
    if (row == nullptr) return failed("Invalid Procno [%hX]", procno);
    // The confidential flag of a panel itself is not looked at: its members decide, further down.
    if (row->type != PROC_TYPE_PANEL) {
      if ((row->flags & PROC_FLAG_CONFIDENTIAL) != 0) remove_all({procno});
      continue;
    }
    const std::vector<uint16_t> members = fuzz::panel_members(procno);
    bool confidential = false;
    // Stops at the first confidential member, so their order matters: a confidential member
    // followed by an unknown procno removes the panel, while the unknown one standing first fails
    // the walk.
    for (const uint16_t member : members) {
      const fixture::ProcRow* found = host.proc(member);
      if (found == nullptr) return failed("proclist contains invalid procno [%hX]", member);
      confidential = (found->flags & PROC_FLAG_CONFIDENTIAL) != 0;
      if (confidential) break;
    }
    // The members' entries go whether or not each is confidential itself, then the panel's own.
    if (confidential || fuzz::fills_every_slot(members)) {
      remove_all(members);
      remove_all({procno});
    }
  }
  out.record = record;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const fuzz::ConCheckCase run = fuzz::begin_case(in);
  const std::size_t count = in.below_or(kCountLimit);
  Record original(concheck::kResultEntries + count * concheck::kResultEntrySize);
  for (std::size_t k = 0; k < concheck::kResultCount; ++k) original[k] = in.byte();
  common::write_u16le(original.data(), concheck::kResultCount, static_cast<uint16_t>(count));
  // Each entry tagged with its index, so that entries stay told apart.
  for (std::size_t e = 0; e < count; ++e) {
    // Procno at offset 0, index at 2, the rest counted up from one input byte: entries with the
    // same procno and tag still differ.
    unsigned char* entry =
        original.data() + concheck::kResultEntries + e * concheck::kResultEntrySize;
    common::write_u16le(entry, 0, fuzz::procno_from(in));
    common::write_u16le(entry, 2, static_cast<uint16_t>(e));
    const uint8_t tag = in.byte();
    for (std::size_t j = 4; j < concheck::kResultEntrySize; ++j) {
      entry[j] = static_cast<unsigned char>(tag + j);
    }
  }

  auto block = std::make_unique<unsigned char[]>(original.size());
  std::copy(original.begin(), original.end(), block.get());
  const int32_t result = ModifyResultRecord(block.get(), run.catalog);
  const Record filtered(block.get(), block.get() + original.size());
  require(result == concheck::kFilterFailed || result == concheck::kFiltered,
          "result outside {0, 3}");
  require(std::equal(original.begin(), original.begin() + concheck::kResultCount, filtered.begin()),
          "the record's first 8 bytes changed");
  // Checked before the loop below, whose reads stay within the block only while the count has not
  // grown.
  require(count_of(filtered) <= count, "the count went up");
  std::size_t next = 0;  // entries left must be whole and in their order
  // `next` only moves forward, so a dropped entry is skipped but a moved one is not found: of
  // entries 0 to 3, a remainder of 1, 3 matches, while 3, 1 has nothing left to match the 1 and
  // aborts.
  for (std::size_t e = 0; e < count_of(filtered); ++e) {
    const std::string entry = entry_bytes(filtered, e);
    while (next < count && entry_bytes(original, next) != entry) ++next;
    require(next < count, "a remaining entry is not one of the record's, in order");
    ++next;
  }
  if (!run.faults) {
    const Filtering want = expected_filtering(run, original);
    require(result == want.result, "result differs from the documented walk");
    // The whole block is compared, including the bytes behind the last entry left.
    require(filtered == want.record, "record differs from the documented walk");
    if (result == concheck::kFilterFailed) {
      require(GetConCheckError() == want.error, "wrong failure text");
    }
  }
  fuzz::end_case(run);
  return 0;
}
