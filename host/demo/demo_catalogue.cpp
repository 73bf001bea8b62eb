// The demo catalogue: common chemistry, haematology, endocrine and serology
// tests, panels of them, and the sites, technicians and settings around them.
#include "host/demo/demo_catalogue.h"

#include <cctype>
#include <initializer_list>
#include <string>

#include "host/store/store_error.h"

namespace host::store {
namespace {

// Holds the demo's fixed records as constant tables and turns them into store rows.
// write_demo_catalogue calls one writer per group of tables, and each passes its values to the
// RowWriter by position, so their order must match the columns of the StoreTable named. Panels
// point to procedures by number, and nothing here checks that such a number exists. demo_procs
// lends the procedure table to the generator, which draws the samples' procedures from it. No
// random numbers are used, so the seed has no influence on these rows.
constexpr int kSingle = 1;
constexpr int kPanel = 6;
constexpr uint32_t kConfidential = 0x4;
// This bit belongs to a site's flags and kTechnicianRight to a technician's; the two words are
// stored in different tables and the bits are not interchangeable.
constexpr uint32_t kSiteRight = 0x8000000;
constexpr uint32_t kTechnicianRight = 0x20000000;
// Technician flag bits the lookups do not read, set so that the word is not
// just the one right.
constexpr uint32_t kMayValidate = 0x1;
constexpr uint32_t kMayEditOrders = 0x2;

// The order and the number of entries matter: the generator shuffles this list by random index, so
// a row added, removed or moved gives other samples for the same seed. At least 20 entries must
// remain, since a sample can carry 20 distinct procedures.
constexpr DemoProc kProcs[] = {
    {101, "NA", "Sodium", kSingle, 0},
    {102, "K", "Potassium", kSingle, 0},
    {103, "CL", "Chloride", kSingle, 0},
    {104, "CO2", "Bicarbonate", kSingle, 0},
    {105, "UREA", "Urea", kSingle, 0},
    {106, "CREA", "Creatinine", kSingle, 0},
    {107, "GLUC", "Glucose", kSingle, 0},
    {108, "CA", "Calcium", kSingle, 0},
    {109, "MG", "Magnesium", kSingle, 0},
    {110, "PHOS", "Phosphate", kSingle, 0},
    {111, "ALT", "Alanine aminotransferase", kSingle, 0},
    {112, "AST", "Aspartate aminotransferase", kSingle, 0},
    {113, "ALP", "Alkaline phosphatase", kSingle, 0},
    {114, "GGT", "Gamma-glutamyltransferase", kSingle, 0},
    {115, "TBIL", "Bilirubin, total", kSingle, 0},
    {116, "ALB", "Albumin", kSingle, 0},
    {117, "CHOL", "Cholesterol", kSingle, 0},
    {118, "HDL", "HDL cholesterol", kSingle, 0},
    {119, "LDL", "LDL cholesterol", kSingle, 0},
    {120, "TRIG", "Triglycerides", kSingle, 0},
    {121, "CRP", "C-reactive protein", kSingle, 0},
    {122, "HBA1C", "Haemoglobin A1c", kSingle, 0},
    {123, "TROPT", "Troponin T, high sensitivity", kSingle, 0},
    {124, "URIC", "Uric acid", kSingle, 0},
    {201, "HGB", "Haemoglobin", kSingle, 0},
    {202, "WBC", "White cell count", kSingle, 0},
    {203, "PLT", "Platelet count", kSingle, 0},
    {204, "HCT", "Haematocrit", kSingle, 0},
    {205, "INR", "Prothrombin time, INR", kSingle, 0},
    {301, "TSH", "Thyroid stimulating hormone", kSingle, 0},
    {302, "FT4", "Free thyroxine", kSingle, 0},
    {303, "PSA", "Prostate specific antigen", kSingle, 0},
    {401, "HIV", "HIV-1/2 antigen/antibody", kSingle, kConfidential},
    {402, "HCV", "Hepatitis C antibody", kSingle, kConfidential},
    {403, "HBSAG", "Hepatitis B surface antigen", kSingle, kConfidential},
    {404, "SYPH", "Syphilis serology", kSingle, 0},
    {901, "ELYTE", "Electrolytes", kPanel, 0},
    {902, "LFT", "Liver function tests", kPanel, 0},
    {903, "LIPID", "Lipid profile", kPanel, 0},
    {904, "CBC", "Complete blood count", kPanel, 0},
    {905, "THYROID", "Thyroid function", kPanel, 0},
    {906, "ANTENATL", "Antenatal screen", kPanel, 0},
    {907, "BBV", "Blood-borne virus screen", kPanel, kConfidential},
};

// `members` refers to an array it does not own. For kPanels that array lives as long as the table,
// but a DemoPanel built inside a function and returned would be left pointing at a dead one.
struct DemoPanel {
  uint16_t panel;
  std::initializer_list<uint16_t> members;
};

// ANTENATL is not confidential itself but holds HIV and HBSAG.
const DemoPanel kPanels[] = {
    {901, {101, 102, 103, 104}}, {902, {111, 112, 113, 114, 115, 116}},
    {903, {117, 118, 119, 120}}, {904, {201, 202, 203, 204}},
    {905, {301, 302}},           {906, {201, 403, 401, 404}},
    {907, {401, 402, 403}},
};

struct DemoSite {
  uint32_t unique;
  std::string_view name;
  int type_code;  // 7: the technician's right decides
  uint32_t flags;
};

// Sites 4 and 5 share type 3, and 6 and 7 share type 7, each pair differing in kSiteRight, so the
// same type can be tried with and without the right.
constexpr DemoSite kSites[] = {
    {1, "Central Laboratory", 1, kSiteRight}, {2, "Emergency Department", 2, 0},
    {3, "Ward 4B Internal Medicine", 2, 0},   {4, "Sexual Health Clinic", 3, kSiteRight},
    {5, "General Outpatient Clinic", 3, 0},   {6, "Night Bench", 7, 0},
    {7, "Research Unit", 7, kSiteRight},      {8, "Northside Referral Laboratory", 4, 0},
};

struct DemoTechnician {
  std::string_view code;
  std::string_view name;
  uint32_t flags;
};

// The flags are one word per technician: ADMN has 0x20000000 | 0x1 | 0x2 = 0x20000003, DRW4 has 0.
// BKL2 and NGT1 have other bits but not kTechnicianRight, which shows up a lookup that tests for
// non-zero instead of for the bit. Changing a code also changes that technician's demo password.
constexpr DemoTechnician kTechnicians[] = {
    {"ADMN", "System Administrator", kTechnicianRight | kMayValidate | kMayEditOrders},
    {"AMS1", "Anna M. Schulz", kTechnicianRight | kMayValidate},
    {"BKL2", "Benjamin K. Lee", kMayValidate},
    {"CJO3", "Carla J. Ortiz", kTechnicianRight},
    {"DRW4", "David R. Wong", 0},
    {"NGT1", "Night Shift Technician", kMayEditOrders},
};

struct DemoSetting {
  std::string_view key;
  std::string_view value;
};

// Remembered selections of the lookups for working context 1A2B3C4D, and
// two settings of the host's own.
constexpr DemoSetting kSettings[] = {
    {"L_pat:1A2B3C4D", "3"},
    {"L_samall:1A2B3C4D", "1"},
    {"lab.name", "Demo Central Laboratory"},
    {"lab.timezone", "Europe/Berlin"},
};

// The widths agree with the IDs the generator makes: patient number 1001 becomes 00001001, 8
// characters, and the first sample of 2019 becomes S190000001, 10 characters. Change them
// together.
void write_id_formats(RowWriter& rows) {
  using V = RowValue;
  rows.write(StoreTable::kIdFormat,
             {{V::text("patient"), V::number(8), V::number(0)}});  // zero-filled
  rows.write(StoreTable::kIdFormat,
             {{V::text("sample"), V::number(10), V::number(3)}});  // as typed
}

void write_procs(RowWriter& rows) {
  using V = RowValue;
  for (const DemoProc& proc : kProcs) {
    rows.write(StoreTable::kProc,
               {{V::number(proc.procno), V::text(proc.mnemonic), V::text(proc.name),
                 V::number(proc.type), V::number(proc.flags)}});
  }
  for (const DemoPanel& panel : kPanels) {
    // Positions start again at 1 for each panel and follow the order of its list: 906 gives 201 at
    // 1, 403 at 2, 401 at 3 and 404 at 4.
    int position = 1;
    for (const uint16_t procno : panel.members) {
      rows.write(StoreTable::kPanelMember,
                 {{V::number(panel.panel), V::number(position++), V::number(procno)}});
    }
  }
}

void write_sites(RowWriter& rows) {
  using V = RowValue;
  for (const DemoSite& site : kSites) {
    rows.write(StoreTable::kSite, {{V::number(site.unique), V::text(site.name),
                                    V::number(site.type_code), V::number(site.flags)}});
  }
}

// Every technician's password, when they have one, is its code in lower
// case: easy to try, and written nowhere but in this rule.
void write_technicians(RowWriter& rows, const std::optional<HashCost>& passwords) {
  using V = RowValue;
  for (const DemoTechnician& technician : kTechnicians) {
    // Stays empty when no cost was given, and the password column is then NULL.
    std::optional<std::string> hash;
    if (passwords) {
      std::string password(technician.code);
      for (char& ch : password) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF. Digits pass unchanged, so BKL2 gives bkl2.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
      hash = hash_password(password, *passwords);
      // Going on would store NULL, which looks the same as a technician meant to have no password.
      // Rows of the earlier tables have been handed over by now, so the caller has to give up the
      // whole fill.
      if (!hash) throw StoreError("cannot hash the demo technicians' passwords");
    }
    rows.write(StoreTable::kPasswds,
               {{V::text(technician.code), V::text(technician.name), V::number(technician.flags),
                 hash ? V::text(*hash) : V::null()}});
  }
}

// DemoFiller adds one more row to this table later, the stamp of the collation that made the
// patients' keys; it is not in kSettings because it is known only at run time.
void write_settings(RowWriter& rows) {
  for (const DemoSetting& setting : kSettings) {
    rows.write(StoreTable::kSetting,
               {{RowValue::text(setting.key), RowValue::text(setting.value)}});
  }
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const DemoProc> demo_procs() {
  return kProcs;
}

// DemoFiller::fill calls this before it writes any patient. With `passwords` given, each
// technician costs one hash at that cost, so a high cost delays the start of the fill.
void write_demo_catalogue(RowWriter& rows, const std::optional<HashCost>& passwords) {
  write_id_formats(rows);
  write_procs(rows);
  write_sites(rows);
  write_technicians(rows, passwords);
  write_settings(rows);
}

}  // namespace host::store
