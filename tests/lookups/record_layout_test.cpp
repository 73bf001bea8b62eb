// The headers' record offsets and sizes against the documented numbers. The
// fixture writes records at the documented numbers and the library reads them
// with the headers' constants, so every test over a lookup or a result record
// reads a wrong field when a constant is wrong; this table names the field.
#include <gtest/gtest.h>

#include <cstddef>

#include "fixture/documented_layout.h"
#include "hostapi/sample_store.h"
#include "lablookup.h"

namespace {

namespace documented = fixture::documented;

// Pairs the headers' constants for the lookup context, display attributes, operator, result and
// visit records with the documented numbers, and compares the two in one loop. No record is built
// and no lookup is run, so a failure here points at a constant and not at the code that uses it.
// The pairing is by hand: a new constant is checked only once it has its own row, with its
// documented counterpart beside it.
struct Field {
  // Points at a string literal, so it stays valid for the whole run; it is the text printed when
  // the row fails.
  const char* name;
  // Unsigned on both sides, so the comparison mixes no signs, and a negative constant in a row
  // would not compile, as braces refuse the narrowing.
  std::size_t in_header;
  std::size_t documented;
};

TEST(RecordLayout, HeaderConstantsAreTheDocumentedNumbers) {
  // The array takes its length from its rows, so a row can be added or removed without changing a
  // count.
  const Field fields[] = {
      {"LookupContext attributes", LABLOOKUP_CONTEXT_ATTRIBUTES, documented::kContextAttributes},
      {"LookupContext operator record", LABLOOKUP_CONTEXT_OPERATOR_RECORD,
       documented::kContextOperatorRecord},
      {"LookupContext message window", LABLOOKUP_CONTEXT_MESSAGE_WINDOW,
       documented::kContextMessageWindow},
      {"LookupContext message text", LABLOOKUP_CONTEXT_MESSAGE_TEXT,
       documented::kContextMessageText},
      {"LookupContext size", LABLOOKUP_CONTEXT_SIZE, documented::kContextSize},
      {"DisplayAttributes alert 1 on", LABLOOKUP_ATTR_ALERT1_ON, documented::kAlert1On},
      {"DisplayAttributes alert 1 tone", LABLOOKUP_ATTR_ALERT1_TONE, documented::kAlert1Tone},
      {"DisplayAttributes alert 2 on", LABLOOKUP_ATTR_ALERT2_ON, documented::kAlert2On},
      {"DisplayAttributes alert 2 tone", LABLOOKUP_ATTR_ALERT2_TONE, documented::kAlert2Tone},
      {"DisplayAttributes pick colour 1", LABLOOKUP_ATTR_PICK_COLOUR_1, documented::kPickColour1},
      {"DisplayAttributes pick colour 4", LABLOOKUP_ATTR_PICK_COLOUR_4, documented::kPickColour4},
      {"DisplayAttributes pick colour 3", LABLOOKUP_ATTR_PICK_COLOUR_3, documented::kPickColour3},
      {"DisplayAttributes size", LABLOOKUP_ATTR_SIZE, documented::kAttributesSize},
      {"OperatorRecord tech code", LABLOOKUP_OPERATOR_TECH_CODE, documented::kTechCode},
      {"OperatorRecord tech code length", LABLOOKUP_OPERATOR_TECH_CODE_LENGTH,
       documented::kTechCodeLength},
      {"OperatorRecord size", LABLOOKUP_OPERATOR_SIZE, documented::kOperatorSize},
      {"ResultRecord count", LABLOOKUP_RESULT_COUNT, documented::kResultCount},
      {"ResultRecord entries", LABLOOKUP_RESULT_ENTRIES, documented::kResultEntries},
      {"ResultRecord entry size", LABLOOKUP_RESULT_ENTRY_SIZE, documented::kResultEntrySize},
      {"ResultRecord entry Procno", LABLOOKUP_RESULT_ENTRY_PROCNO, documented::kResultEntryProcno},
      {"VisitEntry unique", VISIT_ENTRY_UNIQUE, documented::kVisitUnique},
      {"VisitEntry ID", VISIT_ENTRY_ID, documented::kVisitId},
      {"VisitEntry ID length", VISIT_ENTRY_ID_LENGTH, documented::kVisitIdLength},
      {"VisitEntry date", VISIT_ENTRY_DATE, documented::kVisitDate},
      {"VisitEntry size", VISIT_ENTRY_SIZE, documented::kVisitSize},
  };
  for (const Field& field : fields) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names every row
    // that differs.
    EXPECT_EQ(field.in_header, field.documented) << field.name;
  }
}

}  // namespace
