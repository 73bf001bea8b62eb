// Bad input at the library's exports over the SQLite stand-in host, one row
// each: the safe result it must give, and that nothing stored is lost. Each
// row prints "| row | input | expected | seen |" for docs/bad-inputs.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "bad_input_desk.h"
#include "lablookup.h"
#include "lookups/caller_context.h"
#include "lookups/messages.h"

namespace {

using bad_input::Desk;
using bad_input::TypedBuffer;

// The rows are built before any test runs, so the closures must own what they use: they capture by
// value and get their desk as an argument. An empty prepare means the seeded desk is used as it
// is; run is always called.
struct Row {
  std::string name;
  std::string input;
  std::string expected;                // in the words of Desk::outcome
  std::function<void(Desk&)> prepare;  // before what is stored is recorded
  std::function<std::string(Desk&)> run;
};

// Keeps GoogleTest from printing the raw bytes of a whole row when a case fails.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

// Used for the expected and the seen text alike, so the joining words can't differ between them.
std::string both(const std::string& first, const std::string& second) {
  return first + "; then " + second;
}

// ---- Typed text ----------------------------------------------------------

std::string sample_call(Desk& desk, const TypedBuffer& typed, int32_t length, int32_t search) {
  return desk.outcome(
      [&] { return lookup_sample(desk.context(), 0, typed.get(), length, search); });
}

// Picks the export that typed_row calls. The name lookup is the one that takes no search argument.
enum class Lookup { kSample, kPid, kName };

// A lookup of typed text in an exactly-sized buffer; `length` < 0 passes a
// negative length over that buffer, and a null text passes no buffer.
Row typed_row(std::string name, std::string input, Lookup lookup, std::string text, int32_t length,
              std::string expected, bool null_text = false) {
  // The buffer is made when the row runs and lives until the lookup has returned. The length is
  // passed on as given and need not be the buffer's size, which is how a negative length or a null
  // text with length 5 gets through.
  return {
      name, input, expected, nullptr, [=](Desk& desk) {
        const TypedBuffer typed(text);
        const char* pointer = null_text ? nullptr : typed.get();
        switch (lookup) {
          case Lookup::kSample:
            return desk.outcome(
                [&] { return lookup_sample(desk.context(), 0, pointer, length, 1); });
          case Lookup::kPid:
            return desk.outcome(
                [&] { return lookup_patient_PID(desk.context(), pointer, length, 1); });
          case Lookup::kName:
            break;
        }
        return desk.outcome([&] { return lookup_patient_name(desk.context(), pointer, length); });
      }};
}

// The ID of the seeded sample 320, at the full 20 characters. The longer sample texts below start
// with it, so finding 320 shows that the extra characters did not count.
const std::string kTwenty = "ABCDEFGHIJKLMNOPQRST";
// The name seeks past "Clark, Cy" only if its 40th character is read.
const std::string kName40 = "Clark, Cy" + std::string(30, ' ') + "Z";
// Nine characters and 31 blanks make 40, so the Z comes 41st. If it is dropped the key is still
// Clark's and patient 3 is chosen; in kName40 the Z counts and the list opens on patient 4.
const std::string kName41 = "Clark, Cy" + std::string(31, ' ') + "Z";
// 320 is 140 in hex, and the sample belongs to patient 3.
const std::string kSampleAt320 = "320, no list, remembered L_samall:2F=140 L_pat:2F=3";

std::vector<Row> typed_rows() {
  using std::string;
  // The length has to be given: built from the bare literal, the string would end at the first
  // NUL.
  const string nul_sample("S1\0S2", 5);
  const string nul_name("Bak\0Clark", 9);
  // Two literals, because an octal escape takes up to three digits: written as one, \000 would
  // swallow two of the PID's zeros. One NUL and eight digits make the 9.
  const string nul_pid(
      "\0"
      "00000003",
      9);
  // Null text opens the list on the remembered record, 12D being 301. Blank text opens it on the
  // first one: sample 220, nineteen blanks and a 7, sorts ahead of the others and is DC in hex. A
  // NUL ends the text, so "S1\0S2" finds S1, "Bak\0Clark" opens on Baker, and a leading NUL counts
  // as blank text.
  return {
      typed_row("SampleNullTextNegativeLength", "lookup_sample(null, -5, exact), Enter",
                Lookup::kSample, "", -5,
                "301, list at column 13, remembered L_samall:2F=12D L_pat:2F=1", true),
      typed_row("PidNullTextPositiveLength", "lookup_patient_PID(null, 5, exact), Enter",
                Lookup::kPid, "", 5, "2, list at column 6, remembered L_pat:2F=2", true),
      // A blank key is the empty text, at or before every ID: the list starts
      // on the first record, not past the end.
      typed_row("SampleTextNegativeLength", "lookup_sample(\"S1\", -3, exact), Enter",
                Lookup::kSample, "S1", -3,
                "220, list at column 13, remembered L_samall:2F=DC L_pat:2F=2"),
      typed_row("NameTextNegativeLength", "lookup_patient_name(\"Long\", -1), Enter", Lookup::kName,
                "Long", -1, "1, list at column 6, remembered L_pat:2F=1"),
      typed_row("SampleEmptyText", "lookup_sample(\"\", 0, exact), Enter", Lookup::kSample, "", 0,
                "220, list at column 13, remembered L_samall:2F=DC L_pat:2F=2"),
      typed_row("PidEmptyText", "lookup_patient_PID(\"\", 0, exact), Enter", Lookup::kPid, "", 0,
                "1, list at column 6, remembered L_pat:2F=1"),
      typed_row("Sample1Char", "lookup_sample(\"7\", 1, exact)", Lookup::kSample, "7", 1,
                "1, no list, remembered L_samall:2F=1 L_pat:2F=1"),
      typed_row("Sample20Chars", "lookup_sample(20 chars, exact)", Lookup::kSample, kTwenty, 20,
                kSampleAt320),
      typed_row("Sample40Chars", "lookup_sample(40 chars, exact)", Lookup::kSample,
                kTwenty + "UVWXYZabcdefghijklmn", 40, kSampleAt320),
      typed_row("Sample41Chars", "lookup_sample(41 chars, exact)", Lookup::kSample,
                kTwenty + "UVWXYZabcdefghijklmno", 41, kSampleAt320),
      typed_row("Name40Chars", "lookup_patient_name(\"Clark, Cy\", blanks, 'Z' 40th), Enter",
                Lookup::kName, kName40, 40, "4, list at column 6, remembered L_pat:2F=4"),
      typed_row("Name41Chars", "lookup_patient_name(\"Clark, Cy\", blanks, 'Z' 41st), Enter",
                Lookup::kName, kName41, 41, "3, list at column 6, remembered L_pat:2F=3"),
      typed_row("Sample10000Chars", "lookup_sample(10,000 chars, exact)", Lookup::kSample,
                kTwenty + string(9980, 'x'), 10000, kSampleAt320),
      typed_row("Pid10000Chars", "lookup_patient_PID(10,000 chars, exact)", Lookup::kPid,
                "12345678901234567890" + string(9980, 'x'), 10000,
                "4, no list, remembered L_pat:2F=4"),
      typed_row("Name10000Chars", "lookup_patient_name(\"Baker\", 9,995 blanks), Enter",
                Lookup::kName, "Baker" + string(9995, ' '), 10000,
                "2, list at column 6, remembered L_pat:2F=2"),
      typed_row("SampleEmbeddedNul", "lookup_sample(\"S1\\0S2\", 5, exact)", Lookup::kSample,
                nul_sample, 5, "301, no list, remembered L_samall:2F=12D L_pat:2F=1"),
      typed_row("NameEmbeddedNul", "lookup_patient_name(\"Bak\\0Clark\", 9), Enter", Lookup::kName,
                nul_name, 9, "2, list at column 6, remembered L_pat:2F=2"),
      typed_row("PidLeadingNul", "lookup_patient_PID(\"\\000000003\", 9, exact), Enter",
                Lookup::kPid, nul_pid, 9, "1, list at column 6, remembered L_pat:2F=1"),
  };
}

// ---- ID formats ----------------------------------------------------------

struct WidthCase {
  // Given as the full number stored in id_format. As a signed byte 128 is -128 and 255 is -1, so
  // "7" is not padded, yet the patient list is expected at column 0 as for the wide formats.
  int32_t width;
  uint32_t blanks, as_typed, zeros;  // the sample "7" finds, by justification 1, 3, 0
  int pid_list_column;
};

// "7" padded to the effective width finds 1xx (zeros) or 2xx (blanks); a
// width of 1, or one that is 0 or less as a signed byte, leaves "7" alone.
constexpr WidthCase kWidthCases[] = {
    {-1, 1, 1, 1, 10},     {0, 1, 1, 1, 10},     {1, 1, 1, 1, 9},      {20, 220, 1, 120, 0},
    {21, 220, 1, 120, 0},  {38, 220, 1, 120, 0}, {39, 220, 1, 120, 0}, {80, 220, 1, 120, 0},
    {127, 220, 1, 120, 0}, {128, 1, 1, 1, 0},    {255, 1, 1, 1, 0},
};

// Capitals without prefix or leading zeros, as the settings are written: 220 gives DC. Eight
// digits and the terminator fit easily.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
  return text;
}

// Capturing by value copies the case itself, though c is a reference, so a case written in place
// in the call may be gone by the time the row runs.
Row width_row(const WidthCase& c, int32_t justification, uint32_t sample) {
  // Holds for the samples used here: "7" itself is patient 1's, and the padded ones, 1xx and 2xx,
  // are patient 2's.
  const uint32_t patient = sample == 1 ? 1 : 2;  // the seed's patient of the sample
  // A minus sign is not allowed in a test name, so width -1 with justification 3 becomes
  // WidthMinus1Justify3.
  const std::string width =
      c.width < 0 ? "Minus" + std::to_string(-c.width) : std::to_string(c.width);
  return {
      "Width" + width + "Justify" + std::to_string(justification),
      "ID width " + std::to_string(c.width) + ", justification " + std::to_string(justification) +
          ": lookup_sample(\"7\", exact), then lookup_patient_PID(null), Enter",
      both(std::to_string(sample) + ", no list, remembered L_samall:2F=" + hex(sample) +
               " L_pat:2F=" + std::to_string(patient),
           std::to_string(patient) + ", list at column " + std::to_string(c.pid_list_column) +
               ", remembered L_pat:2F=" + std::to_string(patient)),
      [=](Desk& desk) {
        // Sample and patient get the same format: the first shapes the key the sample lookup
        // searches for, the second the patient list of the call after it.
        desk.set_id_format("sample", c.width, justification);
        desk.set_id_format("patient", c.width, justification);
      },
      [](Desk& desk) {
        // The second call depends on the first. Finding the sample remembers its patient, and the
        // lookup without text then opens on that patient. The seed remembers patient 2, so the
        // cases that expect patient 1 show that the new entry was read.
        const TypedBuffer seven("7");
        const std::string found = sample_call(desk, seven, 1, 1);
        return both(
            found, desk.outcome([&] { return lookup_patient_PID(desk.context(), nullptr, 0, 0); }));
      }};
}

// Eleven widths with three justifications each, and one more row. In that last one 0x103 is 259,
// whose low byte is 3, so it must find sample 1 as justification 3 does; its name ends in
// Justify259 and so does not clash with Justify3.
std::vector<Row> width_rows() {
  std::vector<Row> rows;
  for (const WidthCase& c : kWidthCases) {
    rows.push_back(width_row(c, 1, c.blanks));
    rows.push_back(width_row(c, 3, c.as_typed));
    rows.push_back(width_row(c, 0, c.zeros));
  }
  // Only the low byte of a justification is its code.
  rows.push_back(width_row({20, 220, 1, 120, 0}, 0x103, 1));
  return rows;
}

// ---- Remembered entries --------------------------------------------------

// Both entries of the context hold `value`; a patient list, then a sample
// list, each opened without text and chosen with Enter.
Row remembered_row(std::string name, std::string shown, std::string value, std::string expected) {
  // The value is what gets stored, while shown is how the printed table puts it, since 90 zeros or
  // a run of blanks would be unreadable there.
  return {name,
          "L_samall:2F and L_pat:2F = " + shown +
              "; lookup_patient_name(null), Enter; lookup_sample(null), Enter",
          expected,
          [=](Desk& desk) {
            // Done in prepare, so these entries are already part of the record that the test
            // compares with afterwards.
            desk.set_setting("L_samall:2F", value);
            desk.set_setting("L_pat:2F", value);
          },
          [](Desk& desk) {
            // Patients go first because choosing a sample also rewrites L_pat:2F. The other way
            // round, the patient list would open on the sample's patient and not on the value
            // under test.
            const std::string patient =
                desk.outcome([&] { return lookup_patient_name(desk.context(), nullptr, 0); });
            return both(patient, desk.outcome([&] {
              return lookup_sample(desk.context(), 0, nullptr, 0, 0);
            }));
          }};
}

// In the defaults 12F is hex for 303, the sample S3, whose patient is 3; that is why the second
// call remembers L_pat:2F=3 after the first one wrote 1.
std::vector<Row> remembered_rows() {
  // Without a remembered entry: the first patient and the last sample.
  const std::string defaults =
      both("1, list at column 6, remembered L_pat:2F=1",
           "303, list at column 13, remembered L_samall:2F=12F L_pat:2F=3");
  // "100000002" is 2 above 32 bits: cut to its low 32 bits it would open on patient 2, so the
  // default shows that it was refused. "FFFFFFFF" fits but names no record. Of the 90 zeros only
  // 79 are read back and the 2 is lost, while "2" before blanks survives. That one opens on
  // patient 2, but no sample has the number 2, so the sample list falls back to its default.
  return {
      remembered_row("RememberedEmpty", "\"\"", "", defaults),
      remembered_row("RememberedBlank", "\"   \"", "   ", defaults),
      remembered_row("RememberedNotHex", "\"xyz\"", "xyz", defaults),
      remembered_row("RememberedMinusOne", "\"-1\"", "-1", defaults),
      remembered_row("RememberedAbove32Bits", "\"100000002\"", "100000002", defaults),
      remembered_row("RememberedNoSuchRecord", "\"FFFFFFFF\"", "FFFFFFFF", defaults),
      // Read back cut to 79 characters: what is left decides.
      remembered_row("Remembered90Zeros", "90 zeros, then \"2\"", std::string(90, '0') + "2",
                     defaults),
      remembered_row("Remembered85BlanksFirst", "85 blanks, then \"2\"", std::string(85, ' ') + "2",
                     defaults),
      remembered_row("Remembered85BlanksAfter", "\"2\", then 85 blanks", "2" + std::string(85, ' '),
                     both("2, list at column 6, remembered L_pat:2F=2",
                          "303, list at column 13, remembered L_samall:2F=12F L_pat:2F=3")),
  };
}

// ---- Host messages and technician codes ----------------------------------

// A host whose message table holds three texts and leaves the buffer alone
// for any other number.
int32_t three_messages(int32_t index, char* buffer, int32_t capacity) {
  // The sample lines ask for message 8, which is outside the table, so the buffer stays untouched
  // and the row expects an empty message.
  if (index >= 0 && index < 3 && capacity > 0)
    std::snprintf(buffer, static_cast<std::size_t>(capacity), "Text %d", index);
  return 0;
}
// A host that fills the whole buffer and terminates nothing.
int32_t unterminated_message(int32_t, char* buffer, int32_t capacity) {
  // Writes exactly capacity characters, the last byte included, so whoever reads the text has to
  // end it. With a buffer of 41 bytes, 40 X are expected on the prompt.
  for (int32_t i = 0; i < capacity; ++i) buffer[i] = 'X';
  return 0;
}

// lookup_patient_sample for patient 1 with the new-sample line, under an
// unknown technician: every sample line asks for host message 8.
Row message_row(std::string name, std::string input, lablookup_message_text message_text,
                std::string shown) {
  // "NOPE" is neither of the seeded codes LAB1 and ADMN, so the technician is unknown. Enter takes
  // the new-sample line, hence the result "new sample" with nothing remembered. A null
  // message_text is put into the records as it is.
  return {name, input + "; unknown technician; lookup_patient_sample(1, mode 2), Enter",
          "new sample, list at column 1, message \"" + shown + "\", tone, nothing remembered",
          nullptr, [=](Desk& desk) {
            desk.records().set_message_text(message_text);
            desk.use_operator_record_with("NOPE");
            return desk.outcome([&] { return lookup_patient_sample(desk.context(), 1, 0, 2); });
          }};
}

// The host's own message function stays in place here, so its text for number 8 is expected. The
// codes hold NUL bytes, so they are passed as strings with a length, and neither equals a seeded
// code.
Row tech_code_row(std::string name, std::string shown, std::string code) {
  return {name, "tech code " + shown + "; lookup_patient_sample(1, mode 2), Enter",
          "new sample, list at column 1, message \"Host message 8\", tone, nothing remembered",
          nullptr, [=](Desk& desk) {
            desk.use_operator_record_with(code);
            return desk.outcome([&] { return lookup_patient_sample(desk.context(), 1, 0, 2); });
          }};
}

// SetConCheckInfo with no site and the code in a 4-byte heap buffer.
Row con_check_row(std::string name, std::string shown, std::string code, int32_t file_open) {
  // No list opens and nothing is written, because the code is refused. The error text is kept by
  // the library and not shown on the screen, so it is fetched after the call and added to the
  // outcome.
  const std::string refused = "0, no list, nothing remembered";
  return {name,
          "SetConCheckInfo(0, " + shown + ", null, file open " + std::to_string(file_open) + ")",
          refused + ", error \"SetConCheckInfo(): Invalid tech code\"", nullptr, [=](Desk& desk) {
            const TypedBuffer tech(code);
            // An empty code stands for a null pointer. A code of four NUL bytes is not empty and
            // is passed as a real buffer.
            const char* pointer = code.empty() ? nullptr : tech.get();
            const std::string seen = desk.outcome([&] {
              return static_cast<uint32_t>(SetConCheckInfo(0, pointer, nullptr, file_open, 0));
            });
            return seen + ", error \"" + GetConCheckError() + "\"";
          }};
}

std::vector<Row> message_and_tech_rows() {
  // Empty on purpose: con_check_row turns it into a null pointer.
  const std::string no_code;
  return {
      message_row("MessageOutOfHostTable", "host table of 3 texts", three_messages, ""),
      message_row("MessageTextUnterminated", "host text fills 41 bytes unterminated",
                  unterminated_message, std::string(40, 'X')),
      message_row("MessageTextFunctionNull", "no message_text function", nullptr, ""),
      {"MessageNumber0", "ShowMessageNumber(0, host window, alert 2) (not exported)",
       "0, no list, message \"\", tone, nothing remembered", nullptr,
       [](Desk& desk) {
         // This function takes no context argument, so the current context has to be set first. It
         // gives no result that the desk could report, so the lambda returns 0, which becomes the
         // leading "0" of the outcome.
         return desk.outcome([&] {
           lookups::set_current_context(desk.context());
           lookups::ShowMessageNumber(0, desk.host_window(), 2);
           return 0u;
         });
       }},
      tech_code_row("TechCodeAllNul", "\\0\\0\\0\\0", std::string(4, '\0')),
      tech_code_row("TechCodeNulInside", "\"AD\\0N\"", std::string("AD\0N", 4)),
      con_check_row("ConCheckAllNul", "\\0\\0\\0\\0, host has the file", std::string(4, '\0'), 1),
      con_check_row("ConCheckNulInside", "\"AD\\0N\", opened here", std::string("AD\0N", 4), 0),
      con_check_row("ConCheckNullCode", "null", no_code, 1),
  };
}

// ---- The database file ---------------------------------------------------

std::string file_bytes(const std::filesystem::path& path) {
  // Stream buffer iterators copy each byte, blanks and line breaks included. A file that can't be
  // opened reads as empty, so callers check separately whether it exists.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every lookup once, Enter queued, over the file `make` leaves at the path
// it is given ("" keeps none there); the file must stay as it was. The
// reason is reported once, by the first lookup: the same failure is never
// reported again in a process.
Row database_row(std::string name, std::string input,
                 std::function<void(Desk&, const std::filesystem::path&)> make,
                 bool through_environment = false) {
  // One reason for the first lookup, then four times the same outcome without one, which makes
  // five in all.
  std::string expected = "0, no list, nothing remembered, 1 reason reported";
  for (int i = 1; i < 5; ++i) expected = both(expected, "0, no list, nothing remembered");
  return {
      name, input + "; each of the five lookups", expected + "; file unchanged", nullptr,
      [=](Desk& desk) {
        // Lies in the desk's temporary directory beside its real database, so a broken file never
        // takes the place of the seeded one.
        const std::filesystem::path path = desk.database().directory() / "bad.db";
        make(desk, path);
        // Noted before any lookup runs, so that a missing file which a lookup creates is told from
        // one that was there.
        const bool existed = std::filesystem::exists(path);
        const std::string before = existed ? file_bytes(path) : "";
        if (through_environment) {
          // The variable belongs to the whole process, so it is removed again after the five
          // calls; otherwise later rows would inherit this path.
          setenv("LABDESK_DB", path.c_str(), 1);
          desk.use_database_from_environment();
        } else {
          desk.use_database(path.string());
        }
        const void* context = desk.context();
        // Serves both the sample and the PID lookup, so it has to outlive the two calls.
        const TypedBuffer typed("S1");
        std::string seen =
            desk.outcome([&] { return lookup_sample(context, 0, typed.get(), typed.size(), 1); });
        seen = both(seen, desk.outcome([&] { return lookup_patient_name(context, nullptr, 0); }));
        seen = both(seen, desk.outcome([&] {
          return lookup_patient_PID(context, typed.get(), typed.size(), 1);
        }));
        seen = both(seen, desk.outcome([&] { return lookup_patient_sample(context, 1, 0, 0); }));
        seen = both(seen, desk.outcome([&] { return lookup_patient_visit(context, 1); }));
        if (through_environment) unsetenv("LABDESK_DB");
        // The desk closes its technician file when it is destroyed, and by then the store has to
        // be back on the seeded database.
        desk.use_own_database();
        // A file that was missing must still be missing, and one that existed must have the same
        // bytes as before.
        const bool unchanged =
            std::filesystem::exists(path) == existed && (!existed || file_bytes(path) == before);
        return seen + (unchanged ? "; file unchanged" : "; file changed or created");
      }};
}

// The desk's own database, whole in its main file, cut to `size` bytes.
void truncated_copy(Desk& desk, const std::filesystem::path& path, std::size_t size) {
  // In write-ahead logging, committed pages may still sit in a side file. The checkpoint moves
  // them into the main file, the only one copied here.
  desk.database().exec("PRAGMA wal_checkpoint(TRUNCATE);");
  const std::string whole = file_bytes(desk.database().path());
  // Makes sure that something is really cut off and that the write below stays inside the string.
  // A fatal check needs a void function and ends only this helper, so the row would go on without
  // the file.
  ASSERT_GT(whole.size(), size);
  // The unnamed stream is closed at the end of this statement, so the bytes are on file before the
  // first lookup opens it.
  std::ofstream(path, std::ios::binary).write(whole.data(), static_cast<std::streamsize>(size));
}

// SQLite's header takes 100 bytes, so 50 end inside it, while 4,096 keep a whole header and lose
// later pages. SQLite opens a file of 0 bytes as an empty database, so that row is about missing
// tables and not about a damaged file.
std::vector<Row> database_rows() {
  return {
      database_row("DatabaseMissing", "database file missing (configure)",
                   [](Desk&, const std::filesystem::path&) {}),
      database_row(
          "DatabaseMissingFromEnvironment", "database file missing (LABDESK_DB)",
          [](Desk&, const std::filesystem::path&) {}, true),
      database_row("DatabaseEmpty", "database file of 0 bytes",
                   [](Desk&, const std::filesystem::path& path) { std::ofstream{path}; }),
      database_row(
          "DatabaseCutInHeader", "database cut to its first 50 bytes",
          [](Desk& desk, const std::filesystem::path& path) { truncated_copy(desk, path, 50); }),
      database_row(
          "DatabaseCutToFirstPage", "database cut to its first 4,096 bytes",
          [](Desk& desk, const std::filesystem::path& path) { truncated_copy(desk, path, 4096); }),
      database_row("DatabaseNotADatabase", "a text file of 8,000 bytes",
                   [](Desk&, const std::filesystem::path& path) {
                     std::ofstream out(path);
                     for (int i = 0; i < 400; ++i) out << "not a database, line " << i % 10 << "\n";
                   }),
  };
}

// Names have to be unique across all the groups, not just within one, because they end up in one
// test suite.
std::vector<Row> all_rows() {
  std::vector<Row> rows;
  for (auto part :
       {typed_rows(), width_rows(), remembered_rows(), message_and_tech_rows(), database_rows()}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

class BadInputs : public ::testing::TestWithParam<Row> {};

TEST_P(BadInputs, GiveTheirSafeResultAndLoseNothing) {
  const Row& row = GetParam();
  // A new desk for each row, so nothing one row stores or remembers reaches the next.
  Desk desk;
  // Has to come before the record is taken; otherwise a row's own changes to id_format would look
  // like damage done by the lookup.
  if (row.prepare) row.prepare(desk);
  const bad_input::StoredRecords before = desk.stored();

  const std::string seen = row.run(desk);
  // Printed ahead of the comparison, so the table also gets the rows that fail.
  std::printf("| %s | %s | %s | %s |\n", row.name.c_str(), row.input.c_str(), row.expected.c_str(),
              seen.c_str());
  EXPECT_EQ(seen, row.expected);

  const bad_input::StoredRecords after = desk.stored();
  // Compared whole: no lookup may add, change or remove a row in any table other than the
  // settings.
  EXPECT_EQ(after.tables, before.tables) << "a stored record was lost or changed";
  // Only the two entries of the desk's own context may be written; a write to L_pat:30, for
  // example, fails here.
  for (const std::string& key : desk.written_keys()) {
    EXPECT_TRUE(key == "L_samall:2F" || key == "L_pat:2F") << key << " written";
  }
  // Each setting that no call wrote must still have its old value, and one that was removed shows
  // as "<gone>". A setting added by a call is not in this loop, but the insert trigger logs it, so
  // the check on written keys above catches it.
  for (const auto& [key, value] : before.settings) {
    if (desk.written_keys().contains(key)) continue;
    EXPECT_EQ(after.settings.count(key) == 1 ? after.settings.at(key) : "<gone>", value) << key;
  }
}

// The row's name becomes the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, BadInputs, ::testing::ValuesIn(all_rows()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
