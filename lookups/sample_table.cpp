// Building and ordering the patient sample lookup's table.
#include "lookups/sample_table.h"

#include <algorithm>

#include "lablookup.h"

namespace lookups {

std::size_t build_sample_table(SampleStore* store, const SampleList& list, SampleTable& table) {
  table.fill(SampleEntry{});
  std::size_t count = 0;
  // The bound is tested before the slot is read, so a list with no 0 in it stops at kSampleSlots.
  for (; count < kSampleSlots && list[count] != 0; ++count) {
    SampleEntry& entry = table[count];
    entry.unique = list[count];
    if (FindSampleByUnique(store, entry.unique) == 0) GetSampleDate(store, &entry.date);
  }
  return count;
}

void sort_sample_table(SampleTable& table, std::size_t count) {
  std::sort(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count),
            [](const SampleEntry& a, const SampleEntry& b) {
              // Two undated entries compare false both ways, as the strict ordering std::sort
              // requires; dates 5, 0, 9 end as 0, 9, 5.
              if (a.date == 0 || b.date == 0) return a.date == 0 && b.date != 0;
              return a.date > b.date;
            });
}

void put_new_sample_first(SampleTable& table) {
  // Copied from the back because the ranges overlap: front to back could overwrite entries not yet
  // moved.
  std::copy_backward(table.begin(), table.end() - 1, table.end());
  // Its date is 0 as well, so sorting after this could leave it behind undated samples.
  table[0] = SampleEntry{LABLOOKUP_NEW_SAMPLE_UNIQUE, 0};
}

}  // namespace lookups
