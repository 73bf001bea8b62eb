// The demo catalogue: common chemistry, haematology, endocrine and serology
// tests, panels of them, and the sites, technicians and settings around them.
#include "host/store/demo_catalogue.h"

#include <initializer_list>

#include "host/store/connection.h"

namespace host::store {
namespace {

// Fills the fixed tables of a demo database from constant arrays. insert_demo_catalogue runs one
// helper after another on the caller's connection; each helper gets its INSERT from that
// connection and runs it once per row, with values bound by position. The arrays refer to one
// another only by number: a panel lists its members by procno, so both arrays must change
// together. demo_procs hands out the same procedure array that is inserted, which keeps its
// callers in step with the table.
constexpr int kSingle = 1;
constexpr int kPanel = 6;
constexpr uint32_t kConfidential = 0x4;
// Site and technician rights are bits of two different flag words, site.flags and passwds.flags,
// so their values need to be distinct only within their own word.
constexpr uint32_t kSiteRight = 0x8000000;
constexpr uint32_t kTechnicianRight = 0x20000000;
// Technician flag bits the lookups do not read, set so that the word is not
// just the one right.
constexpr uint32_t kMayValidate = 0x1;
constexpr uint32_t kMayEditOrders = 0x2;

// Panels stand in the same array as single tests and differ by type, so a caller of demo_procs
// that wants single tests alone must filter on it. A panel added here has no members until kPanels
// gets a row with its number.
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

// The initializer_list owns no elements: it refers to an array that lives as long as the kPanels
// entry it was written in. A copy of a DemoPanel shares that array and must not outlive the
// original.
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

// The rows mix the right with the other bits, so it has to be tested as a bit and not by comparing
// the whole word: ADMN holds 0x20000003, CJO3 0x20000000, and BKL2 has 0x1 without the right.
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

void insert_id_formats(Connection& db) {
  Statement& insert =
      db.statement("INSERT INTO id_format (kind, width, justification) VALUES (?1, ?2, ?3)");
  Query(insert).bind(1, "patient").bind(2, 8).bind(3, 0).run();  // zero-filled
  Query(insert).bind(1, "sample").bind(2, 10).bind(3, 3).run();  // as typed
}

// Works in two passes: every procedure is stored before the first panel_member row, so both the
// panel and the member number of such a row already exist in proc.
void insert_procs(Connection& db) {
  Statement& insert = db.statement(
      "INSERT INTO proc (procno, mnemonic, name, type, flags) VALUES (?1, ?2, ?3, ?4, ?5)");
  for (const DemoProc& proc : kProcs) {
    Query(insert)
        .bind(1, proc.procno)
        .bind(2, proc.mnemonic)
        .bind(3, proc.name)
        .bind(4, proc.type)
        .bind(5, proc.flags)
        .run();
  }
  Statement& member =
      db.statement("INSERT INTO panel_member (panel, position, member) VALUES (?1, ?2, ?3)");
  for (const DemoPanel& panel : kPanels) {
    // Positions start again at 1 for each panel and follow the order written in kPanels: panel 906
    // stores 201 at 1, 403 at 2, 401 at 3 and 404 at 4. Reordering a list there changes the stored
    // positions. A test may sit in several panels, as 201 does in 904 and 906.
    int position = 1;
    for (const uint16_t procno : panel.members) {
      Query(member).bind(1, panel.panel).bind(2, position++).bind(3, procno).run();
    }
  }
}

// The site numbers come from the array and are not left to the database to assign, so a site has
// the same number in every demo database.
void insert_sites(Connection& db) {
  Statement& insert = db.statement(
      "INSERT INTO site (sites_unique, name, type_code, flags) VALUES (?1, ?2, ?3, ?4)");
  for (const DemoSite& site : kSites) {
    Query(insert)
        .bind(1, site.unique)
        .bind(2, site.name)
        .bind(3, site.type_code)
        .bind(4, site.flags)
        .run();
  }
}

void insert_technicians(Connection& db) {
  // No password: the demo's technicians have none, and the lookups read none.
  Statement& insert = db.statement(
      "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES (?1, ?2, ?3, NULL)");
  for (const DemoTechnician& technician : kTechnicians) {
    Query(insert).bind(1, technician.code).bind(2, technician.name).bind(3, technician.flags).run();
  }
}

// Values are bound as text, numbers included: the remembered selection 3 is stored as the string
// "3".
void insert_settings(Connection& db) {
  Statement& insert = db.statement("INSERT INTO setting (key, value) VALUES (?1, ?2)");
  for (const DemoSetting& setting : kSettings) {
    Query(insert).bind(1, setting.key).bind(2, setting.value).run();
  }
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// needs no open database.
std::span<const DemoProc> demo_procs() {
  return kProcs;
}

void insert_demo_catalogue(Connection& db) {
  insert_id_formats(db);
  insert_procs(db);
  insert_sites(db);
  insert_technicians(db);
  insert_settings(db);
}

}  // namespace host::store
