// The sample store's cursors and getters: both patient orders with their ties,
// seeks, finds, failed moves, the cached records, bad handles and arguments,
// and an unusable database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"
#include "temp_database.h"

namespace {

using store_test::current_pid;
using store_test::current_sample_id;
using store_test::padded;
using store_test::SampleStoreTest;

// Name order (case-insensitive names, then middle initial, then PID):
// P2 Adams Zed, P5 SMITH Ann, P1 smith john, P3 Smith John, P4 Smith John a.
constexpr const char* kPatients =
    "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial) VALUES"
    " (1, 'P3', 'Smith', 'John', ''), (2, 'P1', 'smith', 'john', ''),"
    " (3, 'P2', 'Adams', 'Zed', ''), (4, 'P5', 'SMITH', 'Ann', ''),"
    " (5, 'P4', 'Smith', 'John', 'a');";

// Sample-ID order is by bytes: S10, S20, S30, s05.
constexpr const char* kSamples =
    "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1'), (2, 'P2');"
    "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES"
    " (30, 'S10', 1, 20260105, 0), (10, 'S30', 2, 20260107, 1),"
    " (20, 'S20', 1, 20260106, 0), (40, 's05', 2, 0, 0);";

// A key argument is a plain char pointer with no length, so the tests hand over the full column
// width with blanks filling the rest. "P1" becomes P1 followed by blanks up to
// SAMPLE_STORE_PID_LENGTH.
std::string pid_key(std::string_view pid) {
  return padded(pid, SAMPLE_STORE_PID_LENGTH);
}

// Sample IDs have a width constant of their own, so a sample key must not be built with pid_key.
std::string sample_key(std::string_view id) {
  return padded(id, SAMPLE_STORE_SAMPLE_ID_LENGTH);
}

// The PIDs that First then Next (or Last then Prev) visit until a move fails.
std::vector<std::string> walk(SampleStore* store, int32_t order, bool forward) {
  std::vector<std::string> pids;
  int32_t answer = forward ? FirstPatient(store, order) : LastPatient(store, order);
  // The cap of ten is twice the five patients of kPatients: a move that never fails yields a list
  // that compares unequal instead of a test that hangs.
  while (answer == 0 && pids.size() < 10) {
    // The PID is read before the next move, so a failed move, which keeps the current patient,
    // adds no second entry for it.
    pids.push_back(current_pid(store));
    answer = forward ? NextPatient(store, order) : PrevPatient(store, order);
  }
  return pids;
}

// Each order is walked from one end to the other and back. The expected backward list is the
// forward one reversed, so ties must break the same way in both directions: the name order comes
// back as P4, P3, P1, P5, P2.
TEST_F(SampleStoreTest, WalksPatientsInBothOrdersAndStaysAtTheEnds) {
  db.exec(kPatients);
  struct Case {
    int32_t order;
    std::vector<std::string> pids;
  };
  const Case cases[] = {
      {PATIENT_ORDER_PID, {"P1", "P2", "P3", "P4", "P5"}},
      {PATIENT_ORDER_NAME, {"P2", "P5", "P1", "P3", "P4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(walk(store, c.order, true), c.pids);
    // walk returns only after a move has failed, so the current patient here is the one the failed
    // Next left.
    EXPECT_EQ(current_pid(store), c.pids.back()) << "the failed Next keeps the last patient";
    EXPECT_EQ(walk(store, c.order, false),
              std::vector<std::string>(c.pids.rbegin(), c.pids.rend()));
    EXPECT_EQ(current_pid(store), c.pids.front()) << "the failed Prev keeps the first patient";
  }
}

// The cursor is a patient, not a place in one order: a step looks up the neighbour of the current
// patient in whichever order the call names. The steps therefore mix both orders on one cursor.
TEST_F(SampleStoreTest, StepsFromTheCurrentPatientInEitherOrder) {
  db.exec(kPatients);
  ASSERT_EQ(FindPatientByPid(store, pid_key("P3").c_str()), 0);
  struct Step {
    int32_t (*move)(SampleStore*, int32_t);
    int32_t order;
    // False means the move must fail, and pid is then the patient that stays current.
    bool moves;
    const char* pid;
  };
  // Each step starts where the one before it ended. From P5 the previous PID is P4; P4 is last by
  // name, so Next by name fails there, while Prev by PID goes on to P3 and P2. P2 is first by
  // name, so the last step fails. Reordering the rows changes the expected PIDs.
  const Step steps[] = {
      {NextPatient, PATIENT_ORDER_NAME, true, "P4"},
      {PrevPatient, PATIENT_ORDER_NAME, true, "P3"},
      {PrevPatient, PATIENT_ORDER_NAME, true, "P1"},
      {PrevPatient, PATIENT_ORDER_NAME, true, "P5"},
      {PrevPatient, PATIENT_ORDER_PID, true, "P4"},
      {NextPatient, PATIENT_ORDER_NAME, false, "P4"},
      {PrevPatient, PATIENT_ORDER_PID, true, "P3"},
      {PrevPatient, PATIENT_ORDER_PID, true, "P2"},
      {PrevPatient, PATIENT_ORDER_NAME, false, "P2"},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].move(store, steps[i].order) == 0, steps[i].moves);
    EXPECT_EQ(current_pid(store), steps[i].pid);
  }
  // An open handle reads one snapshot: a patient deleted by another
  // terminal meanwhile is still there for it, and gone for the next handle.
  ASSERT_EQ(FindPatientByPid(store, pid_key("P4").c_str()), 0);
  // P3 stands directly before P4 in name order, so the next Prev by name shows whether the handle
  // still sees the deleted row.
  db.exec("DELETE FROM patient WHERE pid = 'P3';");
  EXPECT_EQ(PrevPatient(store, PATIENT_ORDER_NAME), 0);
  EXPECT_EQ(current_pid(store), "P3");
  SampleStore* later = nullptr;
  // The old handle is closed before the new one opens, so the new handle starts without the
  // snapshot that still held P3.
  ASSERT_EQ(CloseSampleStore(store), 0);
  ASSERT_EQ(OpenSampleStore(&later), 0);
  // The fixture's member takes over the new handle, since the old value names a closed one.
  store = later;
  ASSERT_EQ(FindPatientByPid(store, pid_key("P4").c_str()), 0);
  EXPECT_EQ(PrevPatient(store, PATIENT_ORDER_NAME), 0);
  // With P3 gone the name order is P2, P5, P1, P4, so the patient before P4 is now P1.
  EXPECT_EQ(current_pid(store), "P1");
}

// A seek lands on the first patient at or after the key, and on the last patient when the key is
// past them all. With patients in the store it fails only for a bad order or a null key.
TEST_F(SampleStoreTest, SeeksToTheKeysPlaceInEitherOrder) {
  db.exec(kPatients);
  struct Case {
    int32_t order;
    std::string key;
    const char* pid;
  };
  // "P25" sorts after P2, because '5' is above the blank that pads P2, and before P3. "p1" is
  // above every PID, as lower case follows upper case in bytes, so it ends at P5. By name, "smith,
  // jo" passes Ann and stops at the first john; P1 and P3 tie on the name and the lower PID wins.
  const Case cases[] = {
      {PATIENT_ORDER_PID, pid_key("P1"), "P1"},
      {PATIENT_ORDER_PID, pid_key("P25"), "P3"},  // between keys
      {PATIENT_ORDER_PID, pid_key("A"), "P1"},    // before the first
      {PATIENT_ORDER_PID, pid_key("Z"), "P5"},    // past the last: the last
      {PATIENT_ORDER_PID, pid_key("p1"), "P5"},   // PIDs compare by bytes
      {PATIENT_ORDER_PID, pid_key(std::string("P4\0P1", 5)), "P4"},
      {PATIENT_ORDER_NAME, "SMITH", "P5"},
      {PATIENT_ORDER_NAME, "smith, jo", "P1"},
      {PATIENT_ORDER_NAME, "  Smith ,  John  ", "P1"},
      {PATIENT_ORDER_NAME, "adams", "P2"},
      {PATIENT_ORDER_NAME, "B", "P5"},  // between Adams and Smith
      {PATIENT_ORDER_NAME, "", "P2"},
      {PATIENT_ORDER_NAME, "Smith, K", "P4"},  // past the last in name order
      {PATIENT_ORDER_NAME, std::string("Smith\0, Ann", 11), "P5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Every seek starts from P3, so one that succeeds without moving is caught in each case but
    // "P25", the only one that expects P3.
    ASSERT_EQ(FindPatientByPid(store, pid_key("P3").c_str()), 0);
    EXPECT_EQ(SeekPatient(store, c.order, c.key.c_str()), 0);
    EXPECT_EQ(current_pid(store), c.pid);
  }
  // A full 40-byte name key without a NUL is read to its end and no further.
  const std::string full = padded("Adams,", SAMPLE_STORE_NAME_KEY_LENGTH);
  // The heap block holds exactly the key's bytes. A std::string would put a NUL after them and
  // hide a read past the end, which a memory checker can report here.
  const auto exact = std::make_unique<char[]>(full.size());
  std::memcpy(exact.get(), full.data(), full.size());
  // Nothing follows the comma but blanks, so the first name is empty and the seek stops at the
  // first Adams.
  EXPECT_EQ(SeekPatient(store, PATIENT_ORDER_NAME, exact.get()), 0);
  EXPECT_EQ(current_pid(store), "P2");

  EXPECT_NE(SeekPatient(store, 2, pid_key("P1").c_str()), 0) << "no such order";
  EXPECT_NE(SeekPatient(store, PATIENT_ORDER_PID, nullptr), 0);
  // Neither refused call moved the cursor from where the full-width key had put it.
  EXPECT_EQ(current_pid(store), "P2");
}

// Unlike a seek, a find accepts no neighbour: a key that matches no patient is a failure, even
// where a seek would land on one.
TEST_F(SampleStoreTest, FindsPatientsExactlyAndKeepsTheCurrentOneOnAMiss) {
  db.exec(kPatients);
  struct Case {
    std::function<int32_t()> find;
    bool found;
    const char* pid;
  };
  // The lambdas below capture these strings by reference and pass their c_str(), so they must live
  // as long as the cases. "P" is a prefix of every PID and "p2" differs from P2 only in case; both
  // must miss.
  const std::string p2 = pid_key("P2"), p = pid_key("P"), lower = pid_key("p2");
  const Case cases[] = {
      {[&] { return FindPatientByUnique(store, 4); }, true, "P5"},
      {[&] { return FindPatientByUnique(store, 99); }, false, "P3"},
      {[&] { return FindPatientByUnique(store, 0); }, false, "P3"},
      {[&] { return FindPatientByPid(store, p2.c_str()); }, true, "P2"},
      {[&] { return FindPatientByPid(store, "P2"); }, true, "P2"},  // a NUL ends the key
      {[&] { return FindPatientByPid(store, p.c_str()); }, false, "P3"},
      {[&] { return FindPatientByPid(store, lower.c_str()); }, false, "P3"},
      {[&] { return FindPatientByPid(store, nullptr); }, false, "P3"},
      {[&] { return FirstPatient(store, -1); }, false, "P3"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // P3 is made current again before each case, so a miss shows that it kept P3 and a hit that it
    // left it: no successful case expects P3.
    ASSERT_EQ(FindPatientByPid(store, pid_key("P3").c_str()), 0);
    EXPECT_EQ(cases[i].find() == 0, cases[i].found);
    EXPECT_EQ(current_pid(store), cases[i].pid);
  }
}

// With no rows even a seek fails, as there is no last record to fall back on, and Next and Prev
// fail without a current record to step from.
TEST_F(SampleStoreTest, AnEmptyStoreHasNoPatientOrSampleToMoveTo) {
  for (const int32_t order : {PATIENT_ORDER_PID, PATIENT_ORDER_NAME}) {
    EXPECT_NE(FirstPatient(store, order), 0);
    EXPECT_NE(LastPatient(store, order), 0);
    EXPECT_NE(NextPatient(store, order), 0);
    EXPECT_NE(PrevPatient(store, order), 0);
    EXPECT_NE(SeekPatient(store, order, pid_key("P1").c_str()), 0);
  }
  EXPECT_NE(FirstSample(store), 0);
  EXPECT_NE(LastSample(store), 0);
  EXPECT_NE(NextSample(store), 0);
  EXPECT_NE(SeekSample(store, sample_key("S1").c_str()), 0);
  EXPECT_EQ(current_pid(store), "<none>");
  EXPECT_EQ(current_sample_id(store), "<none>");
}

// Each text getter with the width it may write; a guard after it must stay.
struct TextGetter {
  const char* name;
  int32_t (*get)(SampleStore*, char*);
  // Bytes the getter fills, blanks included; it writes no NUL after them.
  std::size_t width;
};
// The order matters: the test of every column pairs these rows by index with its expected texts,
// and takes row 4 as the middle initial.
constexpr TextGetter kPatientTexts[] = {
    {"pid", GetPatientPid, SAMPLE_STORE_PID_LENGTH},
    {"list text", GetPatientListText, SAMPLE_STORE_LIST_TEXT_LENGTH},
    {"last name", GetPatientLastName, SAMPLE_STORE_NAME_LENGTH},
    {"first name", GetPatientFirstName, SAMPLE_STORE_NAME_LENGTH},
    {"middle initial", GetPatientMiddleInitial, 1},
};

// What the getter wrote, guard included, from a buffer filled with '#'.
std::string read_text(const TextGetter& getter, SampleStore* store, int32_t expected_answer) {
  // Two guard bytes follow the getter's width. A value that is too short leaves '#' inside the
  // width, and one that is too long, or ends in a NUL, changes the guard.
  std::string buffer(getter.width + 2, '#');
  // Only zero against non-zero is compared, so an expected answer of 1 stands for any failure.
  EXPECT_EQ(getter.get(store, buffer.data()) == 0, expected_answer == 0) << getter.name;
  return buffer;
}

// Two patients cover the ordinary values and the edge ones: the first has every column filled, the
// second a unique above 2^31, a NULL birth date and empty texts.
TEST_F(SampleStoreTest, PatientGettersGiveEveryColumnOfTheCurrentPatient) {
  db.exec(
      "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial, birth_date,"
      " birth_date_kind, list_code, list_text) VALUES"
      " (7, 'PID-7', 'O''Brien', 'Mary-Jane', 'Q', 19700131, 0, 0, 'Merged into P1'),"
      " (4000000000, 'PID-8', 'Long', 'Lee', '', NULL, 1, 9, '');");
  // In the order of kPatientTexts. The doubled quote in the SQL literal stores a single one, hence
  // O'Brien.
  const char* expected[] = {"PID-7", "Merged into P1", "O'Brien", "Mary-Jane", "Q"};
  ASSERT_EQ(FindPatientByUnique(store, 7), 0);
  for (std::size_t i = 0; i < std::size(kPatientTexts); ++i) {
    EXPECT_EQ(read_text(kPatientTexts[i], store, 0),
              padded(expected[i], kPatientTexts[i].width) + "##");
  }
  uint32_t unique = 0;
  EXPECT_EQ(GetPatientUnique(store, &unique), 0);
  EXPECT_EQ(unique, 7u);
  // -5 is not the stored kind, so the 0 expected below must have been written by the getter.
  int32_t kind = -5;
  uint32_t date = 0;
  EXPECT_EQ(GetPatientBirthDate(store, &kind, &date), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(date, 19700131u);
  unsigned char area[SAMPLE_STORE_LIST_CHECK_AREA];
  // The fill pattern shows whether the call touches the caller's area: every byte must still be
  // 0x5A afterwards.
  std::memset(area, 0x5A, sizeof area);
  // This getter returns the list code itself, not a success answer, so it is compared with a code
  // and never with 0 for success.
  EXPECT_EQ(GetPatientListCode(store, area), PATIENT_LIST_SKIP);
  EXPECT_TRUE(std::all_of(std::begin(area), std::end(area), [](auto b) { return b == 0x5A; }));

  // A unique above 2^31 survives, and a birth date that cannot be read
  // leaves the caller's cells alone.
  ASSERT_EQ(FindPatientByUnique(store, 4000000000u), 0);
  EXPECT_EQ(GetPatientUnique(store, &unique), 0);
  EXPECT_EQ(unique, 4000000000u);
  // Both cells are set again because the first patient's values are still in them; the failed call
  // must leave exactly these.
  kind = -5;
  date = 123;
  EXPECT_NE(GetPatientBirthDate(store, &kind, &date), 0);
  EXPECT_EQ(kind, -5);
  EXPECT_EQ(date, 123u);
  EXPECT_EQ(GetPatientListCode(store, area), 9);
  // An empty middle initial is given as one blank, with a success answer.
  EXPECT_EQ(read_text(kPatientTexts[4], store, 0), " ##");
}

// Without a current patient the getters fail but still clear their outputs, texts to blanks and
// numbers to zero. That differs from a current patient whose birth date cannot be read, where the
// cells are left alone.
TEST_F(SampleStoreTest, PatientGettersWithoutACurrentPatientWriteBlanksAndZeros) {
  for (const TextGetter& getter : kPatientTexts) {
    EXPECT_EQ(read_text(getter, store, 1), padded("", getter.width) + "##") << getter.name;
  }
  // The outputs start non-zero so that the zeros checked below must come from the getters.
  uint32_t unique = 5;
  EXPECT_NE(GetPatientUnique(store, &unique), 0);
  EXPECT_EQ(unique, 0u);
  int32_t kind = -5;
  uint32_t date = 5;
  EXPECT_NE(GetPatientBirthDate(store, &kind, &date), 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(date, 0u);
  // The area may be null here: the call still answers with a code.
  EXPECT_EQ(GetPatientListCode(store, nullptr), 9) << "a code that ends the list";
}

// Samples have a single order, so their moves take no order argument. The byte order puts s05
// last, since lower case follows upper case.
TEST_F(SampleStoreTest, WalksSeeksAndFindsSamplesInSampleIdOrder) {
  db.exec(kSamples);
  std::vector<std::string> forward, backward;
  // The cap of ten ends the loop should a move never fail; four samples are expected.
  for (int32_t answer = FirstSample(store); answer == 0 && forward.size() < 10;
       answer = NextSample(store)) {
    forward.push_back(current_sample_id(store));
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"S10", "S20", "S30", "s05"}));
  EXPECT_EQ(current_sample_id(store), "s05") << "the failed Next keeps the last sample";
  for (int32_t answer = LastSample(store); answer == 0 && backward.size() < 10;
       answer = PrevSample(store)) {
    backward.push_back(current_sample_id(store));
  }
  EXPECT_EQ(backward, (std::vector<std::string>{"s05", "S30", "S20", "S10"}));
  EXPECT_EQ(current_sample_id(store), "S10") << "the failed Prev keeps the first sample";

  struct Case {
    std::function<int32_t()> move;
    bool found;
    const char* id;
  };
  // Captured by reference below, so they must outlive the cases. "S3" is a prefix of S30 and must
  // miss in a find by ID.
  const std::string s15 = sample_key("S15"), a = sample_key("A"), s30 = sample_key("S30"),
                    t = sample_key("t"), s3 = sample_key("S3");
  const Case cases[] = {
      {[&] { return SeekSample(store, s15.c_str()); }, true, "S20"},  // between keys
      {[&] { return SeekSample(store, a.c_str()); }, true, "S10"},    // before the first
      {[&] { return SeekSample(store, s30.c_str()); }, true, "S30"},
      {[&] { return SeekSample(store, t.c_str()); }, true, "s05"},  // past the last
      {[&] { return SeekSample(store, nullptr); }, false, "S30"},
      {[&] { return FindSampleByUnique(store, 20); }, true, "S20"},
      {[&] { return FindSampleByUnique(store, 99); }, false, "S30"},
      {[&] { return FindSampleById(store, s30.c_str()); }, true, "S30"},
      {[&] { return FindSampleById(store, s3.c_str()); }, false, "S30"},
      {[&] { return FindSampleById(store, nullptr); }, false, "S30"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Every case starts from S30, so the failing ones can show that they kept it.
    ASSERT_EQ(FindSampleByUnique(store, 10), 0);  // S30
    EXPECT_EQ(cases[i].move() == 0, cases[i].found);
    EXPECT_EQ(current_sample_id(store), cases[i].id);
  }
}

// First the getters are called with no current sample, where they fail and clear their outputs,
// then with one. After that, each cursor is moved to show that the other stays.
TEST_F(SampleStoreTest, SampleGettersGiveTheCurrentSampleAndTheCursorsStayApart) {
  db.exec(kSamples);
  uint32_t unique = 7, patient = 7, date = 7;
  uint8_t state = 7;
  char id[SAMPLE_STORE_SAMPLE_ID_LENGTH + 1];
  // The guard sits directly after the ID's width, and must survive both the blank and the filled
  // answer.
  id[SAMPLE_STORE_SAMPLE_ID_LENGTH] = '#';
  EXPECT_NE(GetSampleUnique(store, &unique), 0);
  EXPECT_NE(GetSamplePatientUnique(store, &patient), 0);
  EXPECT_NE(GetSampleDate(store, &date), 0);
  EXPECT_NE(GetSampleState(store, &state), 0);
  EXPECT_NE(GetSampleId(store, id), 0);
  EXPECT_EQ(std::vector<uint32_t>({unique, patient, date, state}), std::vector<uint32_t>(4, 0));
  EXPECT_EQ(std::string(id, sizeof id), padded("", SAMPLE_STORE_SAMPLE_ID_LENGTH) + "#");

  // The current patient is 1 while S30 belongs to patient 2, so a sample move that also moved the
  // patient cursor would show up as P2.
  ASSERT_EQ(FindPatientByUnique(store, 1), 0);
  ASSERT_EQ(FindSampleById(store, sample_key("S30").c_str()), 0);
  EXPECT_EQ(GetSampleUnique(store, &unique), 0);
  EXPECT_EQ(GetSamplePatientUnique(store, &patient), 0);
  EXPECT_EQ(GetSampleDate(store, &date), 0);
  EXPECT_EQ(GetSampleState(store, &state), 0);
  EXPECT_EQ(GetSampleId(store, id), 0);
  EXPECT_EQ(std::vector<uint32_t>({unique, patient, date, state}),
            std::vector<uint32_t>({10, 2, 20260107, 1}));
  EXPECT_EQ(std::string(id, sizeof id), padded("S30", SAMPLE_STORE_SAMPLE_ID_LENGTH) + "#");
  EXPECT_EQ(current_pid(store), "P1") << "a sample move leaves the current patient";
  // The last patient is P2, so this really moves the patient cursor away from P1.
  ASSERT_EQ(LastPatient(store, PATIENT_ORDER_PID), 0);
  EXPECT_EQ(current_sample_id(store), "S30") << "a patient move leaves the current sample";

  // A second handle has cursors of its own.
  SampleStore* other = nullptr;
  ASSERT_EQ(OpenSampleStore(&other), 0);
  EXPECT_EQ(current_sample_id(other), "<none>");
  ASSERT_EQ(FirstSample(other), 0);
  EXPECT_EQ(current_sample_id(other), "S10");
  EXPECT_EQ(current_sample_id(store), "S30");
  EXPECT_EQ(CloseSampleStore(other), 0);
}

// Every operation, called with `handle` and otherwise good arguments.
std::vector<std::function<int32_t(SampleStore*)>> every_operation() {
  // The returned lambdas run after this function has ended, so the buffers they write to must be
  // static. Statics also need no capture.
  static char text[64];
  static uint32_t slots[8];
  static unsigned char visits[VISIT_ENTRY_SIZE * 2];
  static uint32_t number;
  static int32_t kind;
  static uint8_t state;
  // The lambdas copy this pointer; the string literal it names lasts as long as the program.
  const char* key = "P1";
  // An operation here must answer non-zero when refused. GetPatientListCode answers with a code,
  // so its 9 is turned into 1. CloseSampleStore is in the list too, which makes a second close of
  // a closed handle a refusal.
  return {
      CloseSampleStore,
      [](SampleStore* s) { return FindPatientByUnique(s, 1); },
      [=](SampleStore* s) { return FindPatientByPid(s, key); },
      [](SampleStore* s) { return FirstPatient(s, 0); },
      [](SampleStore* s) { return NextPatient(s, 0); },
      [](SampleStore* s) { return PrevPatient(s, 0); },
      [](SampleStore* s) { return LastPatient(s, 1); },
      [=](SampleStore* s) { return SeekPatient(s, 0, key); },
      [](SampleStore* s) { return GetPatientListCode(s, text) == 9 ? 1 : 0; },
      [](SampleStore* s) { return GetPatientUnique(s, &number); },
      [](SampleStore* s) { return GetPatientPid(s, text); },
      [](SampleStore* s) { return GetPatientListText(s, text); },
      [](SampleStore* s) { return GetPatientLastName(s, text); },
      [](SampleStore* s) { return GetPatientFirstName(s, text); },
      [](SampleStore* s) { return GetPatientMiddleInitial(s, text); },
      [](SampleStore* s) { return GetPatientBirthDate(s, &kind, &number); },
      [](SampleStore* s) { return GetPatientSamples(s, 0, 1, slots, 8); },
      [](SampleStore* s) { return GetPatientVisits(s, visits, 2); },
      [](SampleStore* s) { return FindSampleByUnique(s, 1); },
      [=](SampleStore* s) { return FindSampleById(s, key); },
      [=](SampleStore* s) { return SeekSample(s, key); },
      FirstSample,
      NextSample,
      PrevSample,
      LastSample,
      [](SampleStore* s) { return GetSampleUnique(s, &number); },
      [](SampleStore* s) { return GetSamplePatientUnique(s, &number); },
      [](SampleStore* s) { return GetSampleDate(s, &number); },
      [](SampleStore* s) { return GetSampleId(s, text); },
      [](SampleStore* s) { return GetSampleState(s, &state); },
      [](SampleStore* s) { return GetSampleProcs(s, slots, 8, 0, 0, 0, 0, 0, 0); },
  };
}

// Three kinds of bad handle go through every operation: null, one already closed, and the address
// of memory that was never a handle. The fixture's own handle stays open throughout and must work
// afterwards.
TEST_F(SampleStoreTest, NullClosedAndForeignHandlesAreRefused) {
  db.exec(kSamples);
  SampleStore* closed = nullptr;
  ASSERT_EQ(OpenSampleStore(&closed), 0);
  ASSERT_EQ(CloseSampleStore(closed), 0);
  int foreign_memory = 0;
  SampleStore* const bad_handles[] = {nullptr, closed,
                                      reinterpret_cast<SampleStore*>(&foreign_memory)};
  const auto operations = every_operation();
  for (SampleStore* handle : bad_handles) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
      EXPECT_NE(operations[i](handle), 0) << "operation " << i;
    }
  }
  // No operation wrote through the foreign pointer.
  EXPECT_EQ(foreign_memory, 0);
  EXPECT_NE(OpenSampleStore(nullptr), 0);
  // The live handle still works, with a current record from before.
  ASSERT_EQ(FirstSample(store), 0);
  EXPECT_EQ(current_sample_id(store), "S10");
}

// Both cursors are set first, so each refusal can only be due to the null argument, not to a
// missing current record. For the birth date each of the two outputs is null in turn.
TEST_F(SampleStoreTest, NullOutputsAndKeysAreRefusedWithoutAMove) {
  db.exec(kSamples);
  ASSERT_EQ(FindPatientByUnique(store, 1), 0);
  ASSERT_EQ(FirstSample(store), 0);
  int32_t kind = 0;
  uint32_t number = 0;
  EXPECT_NE(GetPatientUnique(store, nullptr), 0);
  EXPECT_NE(GetPatientPid(store, nullptr), 0);
  EXPECT_NE(GetPatientMiddleInitial(store, nullptr), 0);
  EXPECT_NE(GetPatientBirthDate(store, nullptr, &number), 0);
  EXPECT_NE(GetPatientBirthDate(store, &kind, nullptr), 0);
  EXPECT_NE(GetPatientSamples(store, 0, 1, nullptr, 4), 0);
  EXPECT_NE(GetPatientVisits(store, nullptr, 4), 0);
  EXPECT_NE(GetSampleUnique(store, nullptr), 0);
  EXPECT_NE(GetSampleId(store, nullptr), 0);
  EXPECT_NE(GetSampleState(store, nullptr), 0);
  EXPECT_NE(GetSampleProcs(store, nullptr, 4, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_NE(SeekPatient(store, PATIENT_ORDER_NAME, nullptr), 0);
  EXPECT_EQ(current_pid(store), "P1");
  EXPECT_EQ(current_sample_id(store), "S10");
}

// A file that cannot be opened gives an empty text, so a missing log fails the callers' searches
// instead of passing them.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SampleStoreOpen, AnUnusableDatabaseFailsTheOpenWithTheReasonOnce) {
  store_test::TempDatabase temp;
  host::store::StoreConfig config;
  // Nothing is created under this name, so the open must fail and not start a new, empty database.
  config.database = (temp.directory() / "missing.db").string();
  config.trace_log = (temp.directory() / "trace.log").string();
  host::store::configure(config);
  SampleStore* handle = nullptr;
  EXPECT_NE(OpenSampleStore(&handle), 0);
  // A failed open leaves the caller's handle null, so there is nothing to close.
  EXPECT_EQ(handle, nullptr);
  const std::string log = file_text(config.trace_log);
  EXPECT_NE(log.find("labstore: " + config.database + ": cannot open the database"),
            std::string::npos)
      << log;
  // One newline means one line: the failure is logged once, not again at each level it passes
  // through.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// The store is pointed at a missing file while a handle is open, then back again. The moves fail
// in between, but the getters still answer from the records the handle holds.
TEST_F(SampleStoreTest, AMoveThatCannotReachTheDatabaseKeepsTheCurrentRecords) {
  db.exec(kSamples);
  ASSERT_EQ(FindPatientByUnique(store, 1), 0);
  ASSERT_EQ(FirstSample(store), 0);
  host::store::StoreConfig config;
  config.database = (db.directory() / "missing.db").string();
  config.trace_log = (db.directory() / "trace.log").string();
  // configure takes no handle, yet the next moves on the open one already meet the new setting.
  host::store::configure(config);
  EXPECT_NE(NextPatient(store, PATIENT_ORDER_PID), 0);
  EXPECT_NE(NextSample(store), 0);
  EXPECT_EQ(current_pid(store), "P1");
  EXPECT_EQ(current_sample_id(store), "S10");
  EXPECT_NE(file_text(config.trace_log).find("missing.db"), std::string::npos);

  // Only the database path changes back; the trace log stays where it was.
  config.database = db.path();
  host::store::configure(config);
  EXPECT_EQ(NextSample(store), 0) << "the same handle works once the database is back";
  // S20 follows S10, so the record kept through the failure is also the one the next move starts
  // from.
  EXPECT_EQ(current_sample_id(store), "S20");
}

}  // namespace
