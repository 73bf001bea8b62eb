// The procedure catalogue and the site directory: handles holding their
// current record, fixed-width outputs that never overrun, and opens refused
// on an unusable database.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/site_directory.h"
#include "temp_database.h"

namespace {

using store_test::TempDatabase;

// No procedure of kCatalogue has this number, so a slot that still holds it was not written.
constexpr uint16_t kUntouched = 0xBEEF;

// Procedures 10-12 and 20 are plain tests; 100 is a panel of 12, 10 and 11
// (positions stored out of order); 200 is an empty panel.
constexpr const char* kCatalogue = R"sql(
  INSERT INTO proc (procno, mnemonic, name, type, flags) VALUES
    (10, 'GLU', 'Glucose', 1, 0),
    (11, 'HIV', 'HIV antibodies', 2, 4),
    (12, 'CHOLTOTL', 'Cholesterol', 1, 5),
    (20, 'X', 'Extra', 3, 4294967295),
    (100, 'LIPID', 'Lipid panel', 6, 0),
    (200, 'EMPTY', 'Empty panel', 6, 0);
  INSERT INTO panel_member (panel, position, member) VALUES
    (100, 3, 11), (100, 1, 12), (100, 2, 10);
)sql";

// Each test has its own database and one handle on it. The rows go in before the handle is opened,
// and TearDown closes the handle while db_ still exists, since members are destroyed after it.
class ProcCatalogTest : public testing::Test {
 protected:
  void SetUp() override {
    db_.exec(kCatalogue);
    ASSERT_EQ(OpenProcCatalog(&catalog_), 0);
    ASSERT_NE(catalog_, nullptr);
  }
  void TearDown() override { EXPECT_EQ(CloseProcCatalog(catalog_), 0); }

  // Reads the field into a buffer one character longer than it, whose last character must survive.
  // The getter's answer is not checked, so that tests may also call this with no current
  // procedure. The length is given to the string because no terminator is expected.
  std::string mnemonic() {
    char text[PROC_MNEMONIC_LENGTH + 1];
    text[PROC_MNEMONIC_LENGTH] = '#';
    GetProcMnemonic(catalog_, text);
    EXPECT_EQ(text[PROC_MNEMONIC_LENGTH], '#') << "8 characters, never more";
    return std::string(text, PROC_MNEMONIC_LENGTH);
  }

  // The current panel's members, read into `capacity` of a larger area
  // filled with kUntouched; `whole` is whether the answer says they all fit.
  std::vector<uint16_t> panel(int32_t capacity, std::size_t area_size = 8, bool whole = true) {
    // `area_size` must be no less than `capacity`, or the call could write past the vector. The
    // whole area is returned, so that a test sees the untouched slots as well as the filled ones.
    std::vector<uint16_t> members(area_size, kUntouched);
    const int32_t answer = GetPanelProcs(catalog_, members.data(), capacity, 1);
    EXPECT_EQ(answer == 0, whole) << "capacity " << capacity << ", answered " << answer;
    return members;
  }

  TempDatabase db_;
  ProcCatalog* catalog_ = nullptr;
};

TEST_F(ProcCatalogTest, FindsEachProcedureWhole) {
  struct Case {
    uint16_t procno;
    int32_t type;
    uint32_t flags;
    std::string mnemonic;
  };
  // The rows were stored with plain numbers, so these cases also hold the header's constants to
  // them: PROC_FLAG_CONFIDENTIAL to 4 and PROC_TYPE_PANEL to 6. Procedure 20 has all 32 flag bits
  // set, which a signed 32-bit value could not hold. Mnemonics shorter than 8 characters come back
  // filled up with blanks; "CHOLTOTL" fills the field exactly.
  const Case cases[] = {
      {10, 1, 0, "GLU     "},
      {11, 2, PROC_FLAG_CONFIDENTIAL, "HIV     "},
      {12, 1, 5, "CHOLTOTL"},
      {20, 3, 0xFFFFFFFFu, "X       "},
      {100, PROC_TYPE_PANEL, 0, "LIPID   "},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(FindProc(catalog_, c.procno), 0) << c.procno;
    // Start values that no row holds, so a getter that answers 0 without writing is noticed.
    int32_t type = -1;
    uint32_t flags = 0xDEAD;
    EXPECT_EQ(GetProcType(catalog_, &type), 0);
    EXPECT_EQ(GetProcFlags(catalog_, &flags), 0);
    EXPECT_EQ(type, c.type) << c.procno;
    EXPECT_EQ(flags, c.flags) << c.procno;
    EXPECT_EQ(mnemonic(), c.mnemonic) << c.procno;
  }
}

TEST_F(ProcCatalogTest, AMissingProcedureKeepsTheCurrentOne) {
  ASSERT_EQ(FindProc(catalog_, 11), 0);
  // Both ends of the uint16_t range and the first number after a run of stored ones.
  for (const uint16_t missing : std::to_array<uint16_t>({0, 13, 65535}))
    EXPECT_NE(FindProc(catalog_, missing), 0);
  int32_t type = -1;
  EXPECT_EQ(GetProcType(catalog_, &type), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(mnemonic(), "HIV     ");
}

// The answers are non-zero, but the outputs differ: type and flags are set to zero and the
// mnemonic to blanks, so a caller never reads its own old values there, while the panel's slots
// are left as they were.
TEST_F(ProcCatalogTest, GettersWithoutACurrentProcedureAnswerNonZero) {
  int32_t type = -1;
  uint32_t flags = 0xDEAD;
  EXPECT_NE(GetProcType(catalog_, &type), 0);
  EXPECT_NE(GetProcFlags(catalog_, &flags), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(mnemonic(), "        ");
  std::vector<uint16_t> members(4, kUntouched);
  EXPECT_NE(GetPanelProcs(catalog_, members.data(), 4, 1), 0);
  EXPECT_EQ(members, std::vector<uint16_t>(4, kUntouched));
}

// With fewer slots than members the slots are filled and the answer is
// non-zero, so that no caller takes the first members for the whole panel.
TEST_F(ProcCatalogTest, GivesAPanelsMembersInPositionOrderFillingOnlyTheirSlots) {
  ASSERT_EQ(FindProc(catalog_, 100), 0);
  const uint16_t u = kUntouched;
  struct Case {
    int32_t capacity;
    bool whole;
    std::vector<uint16_t> expected;
  };
  // Positions 1, 2 and 3 hold 12, 10 and 11, whatever order they were inserted in. Capacity 3 is
  // the exact fit and still whole; 2 gives 12 and 10 and answers non-zero. Zero and a negative
  // capacity both write nothing, and are not whole because three members were left out.
  const Case cases[] = {
      {8, true, {12, 10, 11, u, u, u, u, u}}, {3, true, {12, 10, 11, u, u, u, u, u}},
      {2, false, {12, 10, u, u, u, u, u, u}}, {1, false, {12, u, u, u, u, u, u, u}},
      {0, false, {u, u, u, u, u, u, u, u}},   {-4, false, {u, u, u, u, u, u, u, u}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(panel(c.capacity, 8, c.whole), c.expected) << c.capacity;
  }
  // Here the area is no larger than the capacity. The first four slots show the order and where it
  // stops; the count shows that every slot but three is untouched.
  std::vector<uint16_t> full = panel(PROC_PANEL_CAPACITY, PROC_PANEL_CAPACITY);
  EXPECT_EQ(std::vector<uint16_t>(full.begin(), full.begin() + 4),
            (std::vector<uint16_t>{12, 10, 11, u}));
  EXPECT_EQ(std::count(full.begin(), full.end(), kUntouched), PROC_PANEL_CAPACITY - 3);

  // An empty panel is whole even at capacity 0, where panel 100 was not: the answer depends on
  // members left out, not on the number of slots.
  ASSERT_EQ(FindProc(catalog_, 200), 0);
  EXPECT_EQ(panel(8), std::vector<uint16_t>(8, u)) << "an empty panel fills no slot";
  EXPECT_EQ(panel(0), std::vector<uint16_t>(8, u)) << "and is whole in none";
  ASSERT_EQ(FindProc(catalog_, 10), 0);
  EXPECT_EQ(panel(8), std::vector<uint16_t>(8, u)) << "a plain test has no members";
}

// Both finds come before either getter. If the handles shared one current record, the first would
// now answer the panel's type, 6, instead of 1.
TEST_F(ProcCatalogTest, HandlesAreIndependent) {
  ProcCatalog* other = nullptr;
  ASSERT_EQ(OpenProcCatalog(&other), 0);
  ASSERT_NE(other, catalog_);
  ASSERT_EQ(FindProc(catalog_, 10), 0);
  ASSERT_EQ(FindProc(other, 100), 0);
  int32_t type = 0;
  EXPECT_EQ(GetProcType(catalog_, &type), 0);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(GetProcType(other, &type), 0);
  EXPECT_EQ(type, PROC_TYPE_PANEL);
  EXPECT_EQ(CloseProcCatalog(other), 0);
}

TEST(ProcCatalog, RefusesNullAndUnknownHandles) {
  TempDatabase db;
  db.exec(kCatalogue);
  EXPECT_NE(OpenProcCatalog(nullptr), 0);
  int foreign_object = 0;
  // The address of a live object that is not a catalogue: a check for null alone would let it
  // through. The calls must refuse it without writing to it, which the check of foreign_object
  // after the loop confirms.
  auto* foreign = reinterpret_cast<ProcCatalog*>(&foreign_object);
  for (ProcCatalog* bad : {static_cast<ProcCatalog*>(nullptr), foreign}) {
    int32_t type = 0;
    uint32_t flags = 0;
    uint16_t members[2] = {kUntouched, kUntouched};
    char text[PROC_MNEMONIC_LENGTH];
    EXPECT_NE(FindProc(bad, 10), 0);
    EXPECT_NE(GetProcType(bad, &type), 0);
    EXPECT_NE(GetProcFlags(bad, &flags), 0);
    EXPECT_NE(GetPanelProcs(bad, members, 2, 1), 0);
    EXPECT_NE(GetProcMnemonic(bad, text), 0);
    EXPECT_NE(CloseProcCatalog(bad), 0);
  }
  EXPECT_EQ(foreign_object, 0);
  ProcCatalog* catalog = nullptr;
  ASSERT_EQ(OpenProcCatalog(&catalog), 0);
  EXPECT_NE(GetProcType(catalog, nullptr), 0);
  EXPECT_NE(GetProcFlags(catalog, nullptr), 0);
  EXPECT_NE(GetProcMnemonic(catalog, nullptr), 0);
  ASSERT_EQ(CloseProcCatalog(catalog), 0);
  // The pointer keeps its old value after the close, so closing has to make the library forget the
  // handle, which is then as unknown as a foreign one.
  EXPECT_NE(CloseProcCatalog(catalog), 0) << "closed twice";
}

// The type code area and the detail area, each followed by guard bytes.
struct SiteAreas {
  // The tests look at bytes 0, 1 and 3, so this area must have at least four.
  std::array<unsigned char, SITE_TYPE_AREA> type_code;
  std::array<char, SITE_TYPE_DETAIL_AREA + 8> detail;
  // The fillers differ from anything a call should write: 0xAA is -86 as a signed byte, which is
  // no site's type code, and '#' is neither in a site's name nor the blank used as padding.
  SiteAreas() {
    type_code.fill(0xAA);
    detail.fill('#');
  }
  std::string detail_text() const { return std::string(detail.data(), SITE_TYPE_DETAIL_AREA); }
  std::string guard() const {
    return std::string(detail.data() + SITE_TYPE_DETAIL_AREA,
                       detail.size() - SITE_TYPE_DETAIL_AREA);
  }
};

// Works as ProcCatalogTest does, with rows chosen at the limits: the largest 32-bit key, type
// codes at both ends of a signed byte, all flag bits set, an empty name and one of 300 characters.
class SiteDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    db_.exec(
        "INSERT INTO site (sites_unique, name, type_code, flags) VALUES"
        " (1, 'Main laboratory', 7, 134217728),"
        " (2, '', -3, 0),"
        " (3, '" +
        std::string(300, 'L') +
        "', 127, 4294967295),"
        " (4294967295, 'Last', -128, 1)");
    ASSERT_EQ(OpenSiteDirectory(&sites_), 0);
    ASSERT_NE(sites_, nullptr);
  }
  void TearDown() override { EXPECT_EQ(CloseSiteDirectory(sites_), 0); }

  TempDatabase db_;
  SiteDirectory* sites_ = nullptr;
};

TEST_F(SiteDirectoryTest, FindsEachSiteWhole) {
  struct Case {
    uint32_t unique;
    int8_t type_code;
    uint32_t flags;
    std::string name;
  };
  // The constants are held to the numbers stored in SetUp: SITE_TYPE_BY_TECHNICIAN to 7 and
  // SITE_CONFIDENTIAL_RIGHT to 134217728, which is bit 27.
  const Case cases[] = {
      {1, SITE_TYPE_BY_TECHNICIAN, SITE_CONFIDENTIAL_RIGHT, "Main laboratory"},
      {2, -3, 0, ""},
      {3, 127, 0xFFFFFFFFu, std::string(SITE_TYPE_DETAIL_AREA, 'L')},  // cut to the area
      {4294967295u, -128, 1, "Last"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(FindSite(sites_, c.unique), 0) << c.unique;
    SiteAreas areas;
    EXPECT_EQ(GetSiteType(sites_, areas.type_code.data(), areas.detail.data()), 0);
    // The code is one signed byte, so -3 arrives as 0xFD and must be cast back before it is
    // compared.
    EXPECT_EQ(static_cast<int8_t>(areas.type_code[0]), c.type_code) << c.unique;
    EXPECT_EQ(areas.type_code[1], 0xAA) << "only the first byte of the type area";
    EXPECT_EQ(areas.type_code[3], 0xAA);
    // Blanks fill the rest of the area, so the empty name gives an area of blanks only; the cut
    // name already has the full length.
    std::string padded = c.name;
    padded.resize(SITE_TYPE_DETAIL_AREA, ' ');
    EXPECT_EQ(areas.detail_text(), padded) << c.unique;
    EXPECT_EQ(areas.guard(), "########") << "nothing past the detail area";
    uint32_t flags = 0xDEAD;
    EXPECT_EQ(GetSiteFlags(sites_, &flags), 0);
    EXPECT_EQ(flags, c.flags) << c.unique;
  }
}

TEST_F(SiteDirectoryTest, AMissingSiteKeepsTheCurrentOne) {
  ASSERT_EQ(FindSite(sites_, 1), 0);
  // The last number is one below a stored key, so a lookup that takes the nearest site would be
  // noticed.
  for (const uint32_t missing : {0u, 5u, 4294967294u}) EXPECT_NE(FindSite(sites_, missing), 0);
  uint32_t flags = 0;
  EXPECT_EQ(GetSiteFlags(sites_, &flags), 0);
  EXPECT_EQ(flags, static_cast<uint32_t>(SITE_CONFIDENTIAL_RIGHT));
}

TEST_F(SiteDirectoryTest, GettersWithoutACurrentSiteAnswerNonZero) {
  SiteAreas areas;
  // With no current site the call still writes: zero to the type byte and blanks to the whole
  // detail area, but nothing past it. A null argument is different and leaves the other area
  // alone, as RefusesNullAndUnknownHandles checks.
  EXPECT_NE(GetSiteType(sites_, areas.type_code.data(), areas.detail.data()), 0);
  EXPECT_EQ(areas.type_code[0], 0);
  EXPECT_EQ(areas.detail_text(), std::string(SITE_TYPE_DETAIL_AREA, ' '));
  EXPECT_EQ(areas.guard(), "########");
  uint32_t flags = 0xDEAD;
  EXPECT_NE(GetSiteFlags(sites_, &flags), 0);
  EXPECT_EQ(flags, 0u);
}

TEST(SiteDirectory, RefusesNullAndUnknownHandles) {
  TempDatabase db;
  // No columns are named, so the values must match the table's columns in number and order; a
  // column added to `site` breaks this insert but not the one in SiteDirectoryTest.
  db.exec("INSERT INTO site VALUES (1, 'Main', 7, 0)");
  EXPECT_NE(OpenSiteDirectory(nullptr), 0);
  int foreign_object = 0;
  auto* foreign = reinterpret_cast<SiteDirectory*>(&foreign_object);
  for (SiteDirectory* bad : {static_cast<SiteDirectory*>(nullptr), foreign}) {
    SiteAreas areas;
    uint32_t flags = 0;
    EXPECT_NE(FindSite(bad, 1), 0);
    EXPECT_NE(GetSiteType(bad, areas.type_code.data(), areas.detail.data()), 0);
    EXPECT_NE(GetSiteFlags(bad, &flags), 0);
    EXPECT_NE(CloseSiteDirectory(bad), 0);
  }
  EXPECT_EQ(foreign_object, 0);
  SiteDirectory* sites = nullptr;
  ASSERT_EQ(OpenSiteDirectory(&sites), 0);
  // A current site is set first, so that the null argument is the only reason left for the
  // refusals below.
  ASSERT_EQ(FindSite(sites, 1), 0);
  SiteAreas areas;
  EXPECT_NE(GetSiteType(sites, nullptr, areas.detail.data()), 0);
  EXPECT_NE(GetSiteType(sites, areas.type_code.data(), nullptr), 0);
  EXPECT_EQ(areas.detail[0], '#') << "a refused call writes nothing";
  EXPECT_NE(GetSiteFlags(sites, nullptr), 0);
  ASSERT_EQ(CloseSiteDirectory(sites), 0);
  EXPECT_NE(CloseSiteDirectory(sites), 0) << "closed twice";
}

// A file that cannot be opened gives "", so a log that was never written fails the checks on its
// text instead of stopping the test.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each open, on a database file that cannot be used: non-zero, and the
// reason reported in the trace log once for them all.
TEST(HostOpens, RefuseAnUnusableDatabaseSayingWhy) {
  TempDatabase db;
  const auto dir = db.directory();
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // anything opens the file.
  std::ofstream(dir / "junk.db") << "not a database at all, just a user's notes";
  struct Unusable {
    std::string path;
    std::string reason;
  };
  const Unusable databases[] = {
      {(dir / "missing.db").string(), "cannot open the database"},
      {(dir / "junk.db").string(), "not a readable database"},
  };
  // Each answers non-zero only if it also cleared the handle it was given.
  struct Open {
    const char* name;
    int32_t (*open)(const std::string& path);
  };
  // The first two take no path and find the database through configure; only RecordCall is handed
  // it. The loop below uses the same path for both, so all three meet the same file.
  const Open opens[] = {
      {"OpenProcCatalog",
       [](const std::string&) {
         // A non-null start value, never dereferenced, shows whether the open cleared the handle.
         // If it did not, the lambda returns 0, which the loop counts as a failure even when the
         // open itself was refused.
         ProcCatalog* catalog = reinterpret_cast<ProcCatalog*>(1);
         const int32_t answer = OpenProcCatalog(&catalog);
         return catalog == nullptr ? answer : 0;
       }},
      {"OpenSiteDirectory",
       [](const std::string&) {
         SiteDirectory* sites = reinterpret_cast<SiteDirectory*>(1);
         const int32_t answer = OpenSiteDirectory(&sites);
         return sites == nullptr ? answer : 0;
       }},
      {"RecordCall open",
       [](const std::string& path) { return RecordCall(RECORD_OPEN, path.c_str(), 0); }},
  };
  const auto log = dir / "trace.log";
  for (const Unusable& database : databases) {
    host::store::StoreConfig config;
    config.database = database.path;
    config.trace_log = log.string();
    host::store::configure(config);
    // Each database starts without a log, so the line count below is for its own three opens.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(log);
    for (const Open& open : opens) {
      EXPECT_NE(open.open(database.path), 0) << open.name << " " << database.path;
    }
    const std::string expected = "labstore: " + database.path + ": " + database.reason;
    const std::string reported = file_text(log);
    // rfind from position 0 can only match at the start, so this is a prefix test: the line may go
    // on after the reason.
    EXPECT_EQ(reported.rfind(expected, 0), 0u) << reported;
    // One newline after three refused opens: the first reports, and the others do not repeat it.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  }
}

}  // namespace
