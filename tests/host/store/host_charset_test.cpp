// The host character set over the real store: the text getters hand out the
// named set cut to whole characters, typed keys find their UTF-8 rows, and a
// set the library cannot count in is refused at open.
#include <gtest/gtest.h>

#include <string>

#include "host/store/host_charset_setting.h"
#include "host/store/open_connection.h"
#include "host/store/store_error.h"
#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"

namespace {

using store_test::padded;
using store_test::TempDatabase;

// `count` copies of `text`.
std::string times(int count, const std::string& text) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// The text is built from the whole field with its length given, so the filling blanks are part of
// the result and no ending zero is needed. The answer for a failed call is shorter than the field
// and cannot be mistaken for a name.
std::string last_name_of(SampleStore* store) {
  char text[SAMPLE_STORE_NAME_LENGTH];
  if (GetPatientLastName(store, text) != 0) return "<none>";
  return std::string(text, sizeof text);
}

TEST(HostCharsetStore, HandsOutWholeCharactersInTheNamedSetAtEveryWidth) {
  struct Row {
    const char* charset;  // nullptr: the setting is absent
    std::string stored;   // UTF-8, at most 30 characters
    std::string shown;    // the 30-byte field
    std::string initial;  // UTF-8 middle initial, and its one byte
    char initial_shown;
  };
  // The cut counts characters, not stored bytes: thirty times é is 60 bytes of UTF-8 and must fill
  // the 30-byte field exactly, with no half character at its end. In the fourth row 15 pairs are
  // 30 characters and come out as 15 times "r?", again 30 bytes.
  const Row rows[] = {
      {nullptr, times(30, "\xc3\xa9"), times(30, "\xe9"), "\xc3\x98", '\xd8'},
      {nullptr, times(29, "\xc3\xa9"), padded(times(29, "\xe9"), 30), "\xc3\x98", '\xd8'},
      {nullptr, "\xc3\xa9", padded("\xe9", 30), "A", 'A'},
      // ř has no 1252 form and is transliterated; a CJK letter has none at all.
      {"WINDOWS-1252", times(15, "\xc5\x99\xe6\x97\xa5"), times(15, "r?"), "\xc5\x81", 'L'},
      {"ISO-8859-2", times(30, "\xc5\x99"), times(30, "\xf8"), "\xc5\x81", '\xa3'},
      {"CP850", "M\xc3\xbcller", padded("M\x81ller", 30), "\xc3\x9c", '\x9a'},
      {"KOI8-R", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", padded("\xe9\xd7\xc1\xce", 30), "\xd0\x98",
       '\xe9'},
  };
  for (const Row& row : rows) {
    // Each row gets a new database, and the setting is written before the store is opened, because
    // the set is settled at open.
    TempDatabase db;
    if (row.charset != nullptr) {
      db.exec(std::string("INSERT INTO setting VALUES ('host.charset', '") + row.charset + "');");
    }
    db.exec("INSERT INTO patient (unique_id, pid, last_name, middle_initial) VALUES (1, 'P1', '" +
            row.stored + "', '" + row.initial + "');");
    SampleStore* store = nullptr;
    ASSERT_EQ(OpenSampleStore(&store), 0);
    ASSERT_EQ(FindPatientByUnique(store, 1), 0);
    EXPECT_EQ(last_name_of(store), row.shown) << (row.charset ? row.charset : "default");
    char initial = 0;
    EXPECT_EQ(GetPatientMiddleInitial(store, &initial), 0);
    EXPECT_EQ(initial, row.initial_shown) << (row.charset ? row.charset : "default");
    // Asked while the store is open; without a setting the set is WINDOWS-1252.
    EXPECT_EQ(host::store::host_charset(), row.charset ? row.charset : "WINDOWS-1252");
    EXPECT_EQ(CloseSampleStore(store), 0);
  }
}

TEST(HostCharsetStore, KeysInHostBytesFindTheirUtf8RowsAndComeBackTheSame) {
  TempDatabase db;
  db.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, 'J\xc3\xb6rg-7'), (2, 'Z');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES"
      " (5, '\xc3\x85"
      "A-1', 1);");
  SampleStore* store = nullptr;
  ASSERT_EQ(OpenSampleStore(&store), 0);
  // In host bytes ö is the single byte F6, while the row holds the two bytes C3 B6. The key is
  // filled to its width in host bytes, before any conversion.
  const std::string pid = padded("J\xf6rg-7", SAMPLE_STORE_PID_LENGTH);
  ASSERT_EQ(FindPatientByPid(store, pid.c_str()), 0);
  EXPECT_EQ(store_test::current_pid(store), "J\xf6rg-7") << "the key comes back byte for byte";
  ASSERT_EQ(SeekPatient(store, PATIENT_ORDER_PID, padded("J\xf6", 20).c_str()), 0);
  EXPECT_EQ(store_test::current_pid(store), "J\xf6rg-7");
  // The literal is split because a hex escape takes in as many hex digits as follow, so the A
  // would otherwise become part of it.
  const std::string id = padded(
      "\xc5"
      "A-1",
      SAMPLE_STORE_SAMPLE_ID_LENGTH);
  ASSERT_EQ(FindSampleById(store, id.c_str()), 0);
  EXPECT_EQ(store_test::current_sample_id(store),
            "\xc5"
            "A-1");
  EXPECT_EQ(CloseSampleStore(store), 0);
}

TEST(HostCharsetStore, RefusesASetItCannotCountInNamingTheFile) {
  for (const char* charset : {"UTF-8", "NO-SUCH-SET", ""}) {
    TempDatabase db;
    db.exec(std::string("INSERT INTO setting VALUES ('host.charset', '") + charset + "');");
    std::string message;
    // If the open did not throw, the message would stay empty and the comparison below would fail.
    // That comparison takes the whole text, path and name of the set included.
    try {
      host::store::open_connection(db.path());
    } catch (const host::store::StoreError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, db.path() + ": host.charset \"" + charset +
                           "\" is not a single-byte character set this system knows");
  }
}

}  // namespace
